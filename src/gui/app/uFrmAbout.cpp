/*
 * Builds a fixed-size modal about box and fills it in each time it is shown. The constructor lays
 * out the picture, the product name, the tag line, a details list, and a footer holding the
 * change-log link and OK. ShowAbout then centres the box over its owner, refills the details from
 * the stored version and system information plus the database version it is given, focuses the
 * list and runs the dialog modally.
 */
#include "gui/app/uFrmAbout.h"

#include "core/app/AppInfo.h"
#include "core/db/PCTSettings.h"
#include "core/email/uToolsModule.h"
#include "gui/app/Icons.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TfrmAbout::TfrmAbout(QWidget *owner, TfrmToolsModule &tools, QString appDir, QString appVersion,
                     SystemInfo system)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_tools(tools), m_appDir(std::move(appDir)), m_appVersion(std::move(appVersion)),
      m_system(std::move(system))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About"));
    setModal(true);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(Icons::aboutPicture(96));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *name = new QLabel(AppInfo::productName(), this);
    name->setObjectName(QStringLiteral("lblProductName"));
    QFont big = name->font();
    big.setPixelSize(30);
    big.setBold(true);
    name->setFont(big);

    auto *tag = new QLabel(AppInfo::tagLine(), this);
    tag->setObjectName(QStringLiteral("lblTagLine"));

    m_details = new QListWidget(this);
    m_details->setObjectName(QStringLiteral("lbDetails"));
    m_details->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *changeLog = new QLabel(tr("<a href=\"changelog\">Change log</a>"), this);
    m_changeLog = changeLog;
    changeLog->setObjectName(QStringLiteral("lblChangeLog"));
    changeLog->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    changeLog->setCursor(Qt::PointingHandCursor);
    // The link's href is not read. Activating it always opens ChangeLog.txt from the program
    // directory through the tools module.
    connect(changeLog, &QLabel::linkActivated, this,
            [this] { m_tools.OpenWithShell(QDir(m_appDir).filePath(QStringLiteral("ChangeLog.txt"))); });

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    // OK accepts the dialog, which ends the exec() in ShowAbout.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *heading = new QVBoxLayout;
    heading->addWidget(name);
    heading->addWidget(tag);
    heading->addStretch(1);

    auto *footer = new QHBoxLayout;
    footer->addWidget(changeLog);
    footer->addStretch(1);
    footer->addWidget(ok);

    auto *grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0);
    grid->addLayout(heading, 0, 1);
    grid->addWidget(m_details, 1, 0, 1, 2);
    grid->addLayout(footer, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // The fixed size is what PlaceOver centres: width() and height() are always 460 and 330.
    setFixedSize(460, 330);
}

void TfrmAbout::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The link's colour is fixed when its text is laid out; a new skin needs a new layout.
    if (event->type() == QEvent::PaletteChange && m_changeLog) {
        const QString link = m_changeLog->text();
        m_changeLog->clear();
        m_changeLog->setText(link);
    }
}

void TfrmAbout::PlaceOver(QWidget *owner)
{
    if (!owner)
        return;
    const QRect o = owner->frameGeometry();
    // Integer halves truncate toward zero; a box above or left of the screen starts at 0.
    const int top = o.top() + o.height() / 2 - height() / 2;
    const int left = o.left() + o.width() / 2 - width() / 2;
    move(qMax(0, left), qMax(0, top));
}

void TfrmAbout::FillDetails(double dbVersion)
{
    // The list is cleared first so that showing the box again does not add a second set of lines.
    m_details->clear();
    m_details->addItem(tr(" Application Version : ") + m_appVersion);
    m_details->addItem(tr(" Database Version : ") + versionText(dbVersion));
    m_details->addItem(tr(" Operating System : ") + m_system.productName);
    m_details->addItem(tr(" Kernel : ") + m_system.kernelText());
    // The service-pack line is added only when there is one, so the list has four or five lines.
    if (!m_system.servicePack.isEmpty())
        m_details->addItem(tr(" Service Pack : ") + m_system.servicePack);
}

void TfrmAbout::ShowAbout(QWidget *owner, double dbVersion)
{
    PlaceOver(owner);
    FillDetails(dbVersion);
    m_details->setFocus();
    // Blocks until OK or the close button ends the dialog; the details stay in the list until the
    // next FillDetails.
    exec();
}
