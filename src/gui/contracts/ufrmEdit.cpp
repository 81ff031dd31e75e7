#include "gui/contracts/ufrmEdit.h"

#include "core/Error.h"
#include "core/contracts/Messages.h"
#include "core/dates/TypedDate.h"
#include "core/db/uDataModule.h"
#include "core/platform/Clock.h"
#include "core/platform/Shell.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/ovHeadingPanel.h"
#include "gui/contracts/ContractPartyDialogs.h"
#include "gui/contracts/EditorIcons.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

#include <limits>

namespace {

constexpr int partyIdRole = Qt::UserRole;
constexpr int filePathRole = Qt::UserRole;
const QString borrowedNames[] = {QStringLiteral("New"), QStringLiteral("ViewEdit"), QStringLiteral("Delete")};

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    return label;
}

QLineEdit *readOnlyLine(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

QPlainTextEdit *readOnlyMemo(const QString &name, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    return memo;
}

QSpinBox *unboundedSpin(const QString &name, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Text that is no number reads as 0.
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    return spin;
}

bool darkPalette()
{
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

// The editor keeps notes with CR LF; the field shows plain lines.
QString notesForField(const QString &notes)
{
    return QString(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

template <class F> auto TfrmEdit::guarded(F body)
{
    return m_errors.guarded(std::move(body));
}

TfrmEdit::TfrmEdit(QWidget *mainWindow, TfrmDataModule &dataModule, const ContractEditorServices &services)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_dm(dataModule), m_dialogs(services.dialogs), m_shell(services.shell), m_errors(services.errors),
      m_clock(services.clock), m_partyDialogs(services.partyDialogs), m_showHelp(services.showHelp),
      m_headingColor(services.headingColor), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Pactora"));
    setModal(true);
    setFixedSize(806, 669);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(buildGeneral(), 3);
    top->addWidget(buildDates(), 2);
    layout->addLayout(top);
    layout->addWidget(buildNavigation());
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcPages"));
    m_pages->addWidget(buildAdminPage());
    m_pages->addWidget(buildPartyPage(PartyLinkType::Local));
    m_pages->addWidget(buildPartyPage(PartyLinkType::Other));
    m_pages->addWidget(buildFilesPage());
    layout->addWidget(m_pages, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setAutoDefault(false);
    bottom->addWidget(m_save);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    connect(m_save, &QPushButton::clicked, this, guarded([this] { SaveContract(); }));
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });

    // The hidden main menu's "Help".
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setObjectName(QStringLiteral("menHelp"));
    connect(help, &QShortcut::activated, this, guarded([this] {
                if (m_showHelp)
                    m_showHelp(80);
            }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_gridMenu)
            m_gridMenu->popup(mapToGlobal(pos));
    });
    setDirty(false);
}

TfrmEdit::~TfrmEdit() = default;

// ---- Building the window

QWidget *TfrmEdit::headingBar(const QString &title, const QIcon &icon, const QString &objectName)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(objectName);
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setFixedHeight(30);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(6);
    auto *picture = new QLabel(bar);
    picture->setPixmap(icon.pixmap(24, 24));
    picture->setFixedSize(24, 24);
    picture->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *text = new QLabel(title, bar);
    text->setObjectName(objectName + QStringLiteral("Caption"));
    text->setStyleSheet(QStringLiteral("color: white; background: transparent; font-weight: bold;"));
    row->addWidget(picture);
    row->addWidget(text);
    row->addStretch(1);
    m_headings << bar;
    return bar;
}

// A page body: the gradient panel behind the controls.
QWidget *TfrmEdit::pageBody(QWidget *content)
{
    auto *holder = new QWidget(this);
    auto *panel = new TovHeadingPanel(holder);
    panel->setGradientStart(QColor(0xF0, 0xF0, 0xF0));
    panel->setGradientEnd(QColor(0xC0, 0xC0, 0xC0));
    panel->setBorderColor(QColor(0x28, 0x34, 0x3E));
    panel->lower();
    holder->installEventFilter(this);
    holder->setProperty("bodyPanel", QVariant::fromValue<QObject *>(panel));
    m_bodies << panel;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(content);
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setAutoFillBackground(false);
    return holder;
}

void TfrmEdit::addCopyMenu(QWidget *field, bool paste)
{
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, [this, field, paste](const QPoint &pos) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnuCopyPaste"));
        QAction *copy = menu.addAction(QStringLiteral("Copy to Clipboard"));
        QAction *pasteEntry = paste ? menu.addAction(QStringLiteral("Paste from Clipboard")) : nullptr;
        QAction *chosen = menu.exec(field->mapToGlobal(pos));
        if (!chosen)
            return;
        auto *line = qobject_cast<QLineEdit *>(field);
        auto *memo = qobject_cast<QPlainTextEdit *>(field);
        if (chosen == copy) {
            QString text = line ? line->selectedText() : memo->textCursor().selectedText();
            QApplication::clipboard()->setText(text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
        } else if (chosen == pasteEntry) {
            if (line)
                line->insert(QApplication::clipboard()->text());
            else
                memo->insertPlainText(QApplication::clipboard()->text());
        }
    });
}

QWidget *TfrmEdit::buildGeneral()
{
    auto *group = new QWidget(this);
    group->setObjectName(QStringLiteral("grpGeneralDetails"));
    auto *outer = new QVBoxLayout(group);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    outer->addWidget(headingBar(QStringLiteral("General Details"), EditorIcons::generalDetails(),
                                QStringLiteral("hdrGeneralDetails")));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);

    auto *statusBox = new QVBoxLayout;
    m_statusLabel = new QLabel(group);
    m_statusLabel->setObjectName(QStringLiteral("StatusLB"));
    QFont bold = m_statusLabel->font();
    bold.setBold(true);
    m_statusLabel->setFont(bold);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_imgStatus = new QLabel(group);
    m_imgStatus->setObjectName(QStringLiteral("ImgStatus"));
    m_imgStatus->setFixedSize(48, 48);
    statusBox->addWidget(m_statusLabel);
    statusBox->addWidget(m_imgStatus, 0, Qt::AlignHCenter);
    statusBox->addStretch(1);

    m_name = new QLineEdit(group);
    m_name->setObjectName(QStringLiteral("edtContractName"));
    m_name->setFont(bold);
    m_serial = new QLineEdit(group);
    m_serial->setObjectName(QStringLiteral("edtSerial"));
    m_serial->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_categories = new QComboBox(group);
    m_categories->setObjectName(QStringLiteral("CategoriesCombo"));
    m_categories->setEditable(true);
    m_categories->setInsertPolicy(QComboBox::NoInsert);
    m_qty = unboundedSpin(QStringLiteral("seQTY"), group);
    m_id = new QLineEdit(group);
    m_id->setObjectName(QStringLiteral("edtID"));
    m_id->setReadOnly(true);
    m_notes = new QPlainTextEdit(group);
    m_notes->setObjectName(QStringLiteral("memNotes"));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *nameLabel = caption(QStringLiteral("Contract Name"), group);
    nameLabel->setFont(bold);
    grid->addLayout(statusBox, 0, 0, 4, 1);
    grid->addWidget(nameLabel, 0, 1, 1, 2);
    grid->addWidget(m_name, 1, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Serial Number"), group), 2, 1);
    grid->addWidget(caption(QStringLiteral("Category"), group), 2, 2);
    grid->addWidget(m_serial, 3, 1);
    grid->addWidget(m_categories, 3, 2);
    grid->addWidget(caption(QStringLiteral("QTY"), group), 4, 1);
    grid->addWidget(caption(QStringLiteral("ID Number"), group), 4, 2);
    grid->addWidget(m_qty, 5, 1);
    grid->addWidget(m_id, 5, 2);
    grid->addWidget(caption(QStringLiteral("Notes"), group), 6, 0, 1, 3);
    grid->addWidget(m_notes, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);
    outer->addLayout(grid, 1);

    for (QLineEdit *edit : {m_name, m_serial, m_id})
        connect(edit, &QLineEdit::textChanged, this, [this] { edtChange(); });
    connect(m_categories, &QComboBox::editTextChanged, this, [this] { edtChange(); });
    connect(m_qty, &QSpinBox::textChanged, this, [this] { edtChange(); });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { edtChange(); });
    addCopyMenu(m_name, true);
    addCopyMenu(m_serial, true);
    addCopyMenu(m_notes, true);
    return group;
}

QLineEdit *TfrmEdit::dateField(const QString &name, const QString &pickerName, QToolButton **picker)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    auto *button = new QToolButton(field);
    button->setObjectName(pickerName);
    button->setIcon(EditorIcons::calendar());
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setToolTip(QStringLiteral("Choose a date"));
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 1, 0);
    row->addStretch(1);
    row->addWidget(button);
    field->setTextMargins(0, 0, 24, 0);
    field->installEventFilter(this);
    *picker = button;
    return field;
}

QWidget *TfrmEdit::buildDates()
{
    auto *group = new QWidget(this);
    group->setObjectName(QStringLiteral("grpDates"));
    auto *outer = new QVBoxLayout(group);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    outer->addWidget(headingBar(QStringLiteral("Dates / Review Reminder"), EditorIcons::dates(),
                                QStringLiteral("hdrDates")));
    auto *box = new QVBoxLayout;
    box->setContentsMargins(4, 2, 4, 2);
    box->setSpacing(3);
    m_commence = dateField(QStringLiteral("edtCommenceDate"), QStringLiteral("dtpCommence"), &m_dtpCommence);
    m_expire = dateField(QStringLiteral("edtExpireDate"), QStringLiteral("dtpExpire"), &m_dtpExpire);
    m_reminder = new QCheckBox(QStringLiteral("Enable Review Reminder"), group);
    m_reminder->setObjectName(QStringLiteral("cbReminder"));
    QFont bold = m_reminder->font();
    bold.setBold(true);
    m_reminder->setFont(bold);
    m_reminderDays = unboundedSpin(QStringLiteral("seRemiderDays"), group);
    box->addWidget(caption(QStringLiteral("Commencement Date (yyy-mm-dd)"), group));
    box->addWidget(m_commence);
    box->addWidget(caption(QStringLiteral("Termination Date (yyy-mm-dd)"), group));
    box->addWidget(m_expire);
    box->addSpacing(8);
    box->addWidget(m_reminder);
    box->addWidget(caption(QStringLiteral("Review, days before termination date"), group));
    box->addWidget(m_reminderDays);
    box->addStretch(1);
    outer->addLayout(box, 1);

    connect(m_commence, &QLineEdit::textChanged, this, [this] { edtCommenceDateChange(); });
    connect(m_expire, &QLineEdit::textChanged, this, [this] { edtChange(); });
    connect(m_reminderDays, &QSpinBox::textChanged, this, [this] { edtChange(); });
    connect(m_reminder, &QCheckBox::clicked, this, [this] { setDirty(true); });
    connect(m_dtpCommence, &QToolButton::clicked, this,
            guarded([this] { pickDate(m_commence, m_dtpCommence, true); }));
    connect(m_dtpExpire, &QToolButton::clicked, this,
            guarded([this] { pickDate(m_expire, m_dtpExpire, false); }));
    return group;
}

// The calendar drop-down below a date field.
void TfrmEdit::pickDate(QLineEdit *field, QToolButton *picker, bool commencement)
{
    QDate date = TypedDate::parse(field->text(), today());
    if (!date.isValid())
        date = today();
    QMenu popup(this);
    popup.setObjectName(picker->objectName() + QStringLiteral("Popup"));
    auto *calendar = new QCalendarWidget(&popup);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setSelectedDate(date);
    calendar->setGridVisible(true);
    auto *holder = new QWidgetAction(&popup);
    holder->setDefaultWidget(calendar);
    popup.addAction(holder);
    connect(calendar, &QCalendarWidget::clicked, &popup, [&popup, field](QDate chosen) {
        field->setText(TypedDate::format(chosen));
        popup.close();
    });
    connect(calendar, &QCalendarWidget::activated, &popup, [&popup, field](QDate chosen) {
        field->setText(TypedDate::format(chosen));
        popup.close();
    });
    popup.exec(field->mapToGlobal(QPoint(0, field->height())));
    if (commencement)
        proposeTermination();
}

QWidget *TfrmEdit::buildNavigation()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const struct
    {
        const char *name;
        const char *caption;
        QIcon icon;
    } buttons[] = {
        {"AdminNavButton", "Contract Administrator", EditorIcons::administrator()},
        {"Party1NavButton", "Local Party", EditorIcons::localParty()},
        {"Party2NavButton", "Other Party(s)", EditorIcons::otherParty()},
        {"LinkedFilesNavButton", "Linked Files", EditorIcons::linkedFiles()},
    };
    int tag = 0;
    for (const auto &b : buttons) {
        auto *button = new TovHeadingPanel(bar);
        button->setObjectName(QLatin1String(b.name));
        button->setFixedSize(185, 25);
        button->setCursor(Qt::PointingHandCursor);
        button->setCaption(QLatin1String(b.caption));
        QFont font = button->captionFont();
        font.setBold(true);
        button->setCaptionFont(font);
        button->setLeftPicture(b.icon.pixmap(16, 16));
        button->setProperty("Tag", tag);
        connect(button, &TovHeadingPanel::OnClick, this, [this, tag] { NavButtonClick(tag); });
        m_navButtons << button;
        row->addWidget(button);
        ++tag;
    }
    row->addStretch(1);
    return bar;
}

QWidget *TfrmEdit::buildAdminPage()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("AdminTAB"));
    auto *outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(headingBar(QStringLiteral("Contract Administrator"), EditorIcons::administrator(),
                                QStringLiteral("hdrAdminTAB")));
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    m_administrator = new QComboBox(content);
    m_administrator->setObjectName(QStringLiteral("cbAdministrator"));
    m_administrator->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_administrator, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_listMenu)
            m_listMenu->popup(m_administrator->mapToGlobal(pos));
    });
    m_adminEdit = new QPushButton(QStringLiteral("Edit Administrator"), content);
    m_adminEdit->setObjectName(QStringLiteral("AdminEditButton"));
    m_adminNew = new QPushButton(QStringLiteral("New Administrator"), content);
    m_adminNew->setObjectName(QStringLiteral("AdminNewButton"));
    for (QPushButton *b : {m_adminEdit, m_adminNew})
        b->setAutoDefault(false);
    m_adminPhone = readOnlyLine(QStringLiteral("edtAdminPhone"), content);
    m_adminMob = readOnlyLine(QStringLiteral("edtAdminMob"), content);
    m_adminFax = readOnlyLine(QStringLiteral("edtAdminFAX"), content);
    m_adminEmail = readOnlyLine(QStringLiteral("edtAdminEmail"), content);
    m_adminAddress = readOnlyMemo(QStringLiteral("memAdminAddress"), content);
    m_adminNotes = readOnlyMemo(QStringLiteral("memAdminNotes"), content);

    grid->addWidget(caption(QStringLiteral("Name"), content), 0, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_administrator, 1);
    nameRow->addWidget(m_adminEdit);
    nameRow->addWidget(m_adminNew);
    grid->addLayout(nameRow, 0, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Phone"), content), 1, 0);
    grid->addWidget(m_adminPhone, 1, 1);
    grid->addWidget(caption(QStringLiteral("Mobile"), content), 1, 2);
    grid->addWidget(m_adminMob, 1, 3);
    grid->addWidget(caption(QStringLiteral("FAX"), content), 2, 0);
    grid->addWidget(m_adminFax, 2, 1);
    grid->addWidget(caption(QStringLiteral("Email"), content), 2, 2);
    grid->addWidget(m_adminEmail, 2, 3);
    grid->addWidget(caption(QStringLiteral("Address"), content), 3, 0, Qt::AlignTop);
    grid->addWidget(m_adminAddress, 3, 1);
    grid->addWidget(caption(QStringLiteral("Notes"), content), 3, 2, Qt::AlignTop);
    grid->addWidget(m_adminNotes, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{m_adminPhone, m_adminMob, m_adminFax, m_adminEmail,
                                                       m_adminAddress, m_adminNotes}) {
        addCopyMenu(w, false);
        m_readOnlyPanels << w;
    }
    outer->addWidget(pageBody(content), 1);

    connect(m_administrator, qOverload<int>(&QComboBox::activated), this,
            guarded([this] { cbAdministratorSelect(m_administrator->currentIndex()); }));
    connect(m_adminNew, &QPushButton::clicked, this, guarded([this] { AdminAddBtnClick(); }));
    connect(m_adminEdit, &QPushButton::clicked, this, guarded([this] { AdminEditButtonXClick(); }));
    return tab;
}

QWidget *TfrmEdit::buildPartyPage(PartyLinkType type)
{
    const QString n = type == PartyLinkType::Local ? QStringLiteral("Party1") : QStringLiteral("Party2");
    PartyPage &pg = page(type);
    auto *tab = new QWidget(this);
    tab->setObjectName(n + QStringLiteral("TAB"));
    auto *outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(headingBar(
        type == PartyLinkType::Local ? QStringLiteral("Local Parties") : QStringLiteral("Other Parties"),
        type == PartyLinkType::Local ? EditorIcons::localParty() : EditorIcons::otherParty(),
        QStringLiteral("hdr") + n + QStringLiteral("TAB")));
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);

    pg.list = new QTreeWidget(content);
    pg.list->setObjectName(n + QStringLiteral("LinkedPartysLV"));
    pg.list->setHeaderLabels({QStringLiteral("Party Names")});
    pg.list->setRootIsDecorated(false);
    pg.list->setSelectionBehavior(QAbstractItemView::SelectRows);
    pg.list->setSelectionMode(QAbstractItemView::SingleSelection);
    pg.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pg.list->header()->setStretchLastSection(true);
    pg.list->setStyleSheet(QStringLiteral("QTreeView::item { border-bottom: 1px solid palette(mid); }"));
    pg.add = new QPushButton(QStringLiteral("Link Party"), content);
    pg.add->setObjectName(n + QStringLiteral("AddBtn"));
    pg.remove = new QPushButton(QStringLiteral("Unlink Party"), content);
    pg.remove->setObjectName(n + QStringLiteral("RemoveBtn"));
    pg.edit = new QPushButton(QStringLiteral("Edit Party"), content);
    pg.edit->setObjectName(n + QStringLiteral("EditBtn"));
    for (QPushButton *b : {pg.add, pg.remove, pg.edit})
        b->setAutoDefault(false);

    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(caption(QStringLiteral("Linked Party(s)"), content));
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(pg.list, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(pg.add);
    buttons->addWidget(pg.remove);
    buttons->addWidget(pg.edit);
    buttons->addStretch(1);
    listRow->addLayout(buttons);
    listColumn->addLayout(listRow, 1);
    grid->addLayout(listColumn, 0, 0, 5, 1);

    static const char *const lineNames[] = {"NameEdt",  "ContactEdt", "EmailEdt",
                                            "PhoneEdt", "MobileEdt",  "FAXEdt"};
    static const char *const lineCaptions[] = {"Name", "Contact", "Email", "Phone", "Mobile", "FAX"};
    auto *details = new QGridLayout;
    details->setVerticalSpacing(3);
    for (int i = 0; i < 6; ++i) {
        QLineEdit *line = readOnlyLine(n + QLatin1String(lineNames[i]), content);
        pg.lines << line;
        details->addWidget(caption(QLatin1String(lineCaptions[i]), content), i / 2, (i % 2) * 2);
        details->addWidget(line, i / 2, (i % 2) * 2 + 1);
    }
    pg.address = readOnlyMemo(n + QStringLiteral("AddressMem"), content);
    pg.notes = readOnlyMemo(n + QStringLiteral("NotesMem"), content);
    details->addWidget(caption(QStringLiteral("Address"), content), 3, 0, Qt::AlignTop);
    details->addWidget(pg.address, 3, 1);
    details->addWidget(caption(QStringLiteral("Notes"), content), 3, 2, Qt::AlignTop);
    details->addWidget(pg.notes, 3, 3);
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);
    details->setRowStretch(3, 1);
    grid->addLayout(details, 0, 1, 5, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    for (QLineEdit *line : std::as_const(pg.lines)) {
        addCopyMenu(line, false);
        m_readOnlyPanels << line;
    }
    for (QPlainTextEdit *memo : {pg.address, pg.notes}) {
        addCopyMenu(memo, false);
        m_readOnlyPanels << memo;
    }
    outer->addWidget(pageBody(content), 1);

    connect(pg.list, &QTreeWidget::itemSelectionChanged, this,
            guarded([this, type] { RefreshPartyButtons(type); }));
    connect(pg.add, &QPushButton::clicked, this, guarded([this, type] { LinkPartyClick(type); }));
    connect(pg.remove, &QPushButton::clicked, this, guarded([this, type] { UnlinkPartyClick(type); }));
    connect(pg.edit, &QPushButton::clicked, this, guarded([this, type] { EditPartyClick(type); }));
    return tab;
}

QWidget *TfrmEdit::buildFilesPage()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("LinkedFilesTAB"));
    auto *outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(headingBar(QStringLiteral("Linked Files"), EditorIcons::linkedFiles(),
                                QStringLiteral("hdrLinkedFilesTAB")));
    auto *content = new QGroupBox(QStringLiteral("Details"));
    content->setObjectName(QStringLiteral("grpFileDetails"));
    auto *row = new QHBoxLayout(content);
    m_files = new QTreeWidget(content);
    m_files->setObjectName(QStringLiteral("lvFiles"));
    m_files->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Full Path")});
    m_files->setRootIsDecorated(false);
    m_files->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_files->setIconSize(QSize(16, 16));
    m_files->header()->setStretchLastSection(true);
    m_files->setStyleSheet(QStringLiteral("QTreeView::item { border-bottom: 1px solid palette(mid); }"));
    m_fileView = new QPushButton(QStringLiteral("View"), content);
    m_fileView->setObjectName(QStringLiteral("btnFileView"));
    m_fileView->setToolTip(QStringLiteral("Open Linked File"));
    m_fileLink = new QPushButton(QStringLiteral("Link"), content);
    m_fileLink->setObjectName(QStringLiteral("btnFileLink"));
    m_fileLink->setToolTip(QStringLiteral("Add New File Link"));
    m_fileUnlink = new QPushButton(QStringLiteral("Unlink"), content);
    m_fileUnlink->setObjectName(QStringLiteral("btnFileUnlink"));
    m_fileUnlink->setToolTip(QStringLiteral("Delete File Link"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_fileView, m_fileLink, m_fileUnlink}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    row->addWidget(m_files, 1);
    row->addLayout(buttons);

    m_fileMenu = new QMenu(this);
    m_fileMenu->setObjectName(QStringLiteral("mnuFiles"));
    m_menFileOpen = m_fileMenu->addAction(QStringLiteral("Open"));
    m_menFileOpen->setObjectName(QStringLiteral("menFileOpen"));
    m_fileMenu->addSeparator();
    m_menFileAdd = m_fileMenu->addAction(QStringLiteral("Add"));
    m_menFileAdd->setObjectName(QStringLiteral("menFileAdd"));
    m_fileMenu->addSeparator();
    m_menFileDelete = m_fileMenu->addAction(QStringLiteral("Delete"));
    m_menFileDelete->setObjectName(QStringLiteral("menFileDelete"));
    m_files->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_files, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_fileMenu->popup(m_files->viewport()->mapToGlobal(pos)); });
    outer->addWidget(pageBody(content), 1);

    for (QPushButton *b : {m_fileView})
        connect(b, &QPushButton::clicked, this, guarded([this] { menFileViewClick(); }));
    connect(m_menFileOpen, &QAction::triggered, this, guarded([this] { menFileViewClick(); }));
    connect(m_files, &QTreeWidget::itemDoubleClicked, this, guarded([this] { menFileViewClick(); }));
    connect(m_fileLink, &QPushButton::clicked, this, guarded([this] { menFileAddClick(); }));
    connect(m_menFileAdd, &QAction::triggered, this, guarded([this] { menFileAddClick(); }));
    connect(m_fileUnlink, &QPushButton::clicked, this, guarded([this] { menFileDeleteClick(); }));
    connect(m_menFileDelete, &QAction::triggered, this, guarded([this] { menFileDeleteClick(); }));
    return tab;
}

bool TfrmEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (auto *panel = qobject_cast<TovHeadingPanel *>(watched->property("bodyPanel").value<QObject *>()))
            panel->setGeometry(static_cast<QWidget *>(watched)->rect());
    }
    if (event->type() == QEvent::FocusOut && (watched == m_commence || watched == m_expire) &&
        !m_checkingDate) {
        // Only when the user leaves the field: a box, a menu or the calendar
        // drop-down taking the focus for a while is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto *field = static_cast<QLineEdit *>(watched);
            m_checkingDate = true;
            m_errors.guard([&] { CheckDate(field); });
            m_checkingDate = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- State

bool TfrmEdit::canChange() const
{
    return m_dm.CanChange();
}

QDate TfrmEdit::today() const
{
    return m_clock.now().date();
}

void TfrmEdit::setDirty(bool dirty)
{
    m_dirty = dirty;
    m_save->setEnabled(dirty && canChange());
}

void TfrmEdit::edtChange()
{
    setDirty(true);
}

void TfrmEdit::edtCommenceDateChange()
{
    setDirty(true);
    proposeTermination();
}

void TfrmEdit::proposeTermination()
{
    if (auto proposed = ProposeTermination(m_commence->text(), m_expire->text(),
                                           m_dm.Settings().DefContractLifeDays, today()))
        m_expire->setText(*proposed);
}

bool TfrmEdit::CheckDate(QLineEdit *field)
{
    const QString text = field->text();
    if (TypedDate::isBlank(text))
        return true;
    const QDate date = TypedDate::parse(text, today());
    if (date.isValid()) {
        const QString formatted = TypedDate::format(date);
        if (formatted != text)
            field->setText(formatted);
        return true;
    }
    field->setFocus();
    m_dialogs.message(this, Prompter::Kind::Warning, TypedDate::invalidMessage(text), Prompter::Buttons::Ok);
    return false;
}

void TfrmEdit::ShowStatus(ContractStatus status)
{
    m_statusLabel->setText(editorStatusLabel(status));
    QColor color = QColor::fromRgb(editorStatusColor(status));
    // The dark status colours vanish on a dark skin's background.
    if (darkPalette())
        color = color.lighter(220);
    m_statusLabel->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    m_picture = editorStatusPicture(status);
    m_imgStatus->setPixmap(EditorIcons::statusPicture(m_picture));
}

void TfrmEdit::NavButtonClick(int tag)
{
    for (int i = 0; i < m_navButtons.size(); ++i) {
        TovHeadingPanel *b = m_navButtons.at(i);
        const bool selected = i == tag;
        b->setGradientStart(selected ? QColor(0xFF, 0xCE, 0x3F) : QColor(0x70, 0x70, 0x70));
        b->setGradientEnd(selected ? QColor(0xE9, 0xAF, 0x00) : QColor(0x50, 0x50, 0x50));
        b->setBorderColor(selected ? QColor(0xB1, 0x00, 0x00) : QColor(0x28, 0x34, 0x3E));
        b->captionPart()->setStyleSheet(selected ? QStringLiteral("color: black; background: transparent;")
                                                 : QStringLiteral("color: white; background: transparent;"));
    }
    m_pages->setCurrentIndex(tag);
}

int TfrmEdit::currentPage() const
{
    return m_pages->currentIndex();
}

// ---- Loading

void TfrmEdit::setContractID(int id)
{
    m_contractId = id;
    LoadContract();
}

void TfrmEdit::ResetEditor()
{
    m_reminder->setChecked(m_dm.Settings().DefReminderState);
    m_reminderDays->setValue(m_dm.Settings().DefReminderTimeDays);
    NavButtonClick(0);
    m_administratorId = NoAdministrator;
    for (PartyLinkType type : {PartyLinkType::Local, PartyLinkType::Other}) {
        page(type).list->clearSelection();
        page(type).edit->setEnabled(false);
        page(type).remove->setEnabled(false);
        ClearPartyDetails(type);
    }
    ClearAdministratorDetails();
    setDirty(false);
    m_picture = 0;
    m_imgStatus->setPixmap(EditorIcons::statusPicture(0));
}

void TfrmEdit::LoadContract()
{
    ResetEditor();
    NavButtonClick(0);
    FillCategories();
    FillAdministrators();
    const ContractLoad load = ::LoadContract(m_dm.ADOConnection(), m_contractId, m_dm.Settings(), m_clock);
    const ContractRecord &r = load.record;
    if (load.status) {
        ShowStatus(*load.status);
    } else {
        m_statusLabel->clear();
        m_picture = 0;
        m_imgStatus->setPixmap(EditorIcons::statusPicture(0));
    }
    m_name->setText(r.name);
    m_categories->setEditText(r.category);
    m_id->setText(m_contractId == -1 ? QString() : QString::number(m_contractId));
    m_id->setReadOnly(true);
    m_serial->setText(r.serial);
    m_qty->setValue(int(r.qty));
    m_notes->setPlainText(notesForField(r.notes));
    m_commence->setText(r.commencementDate);
    m_expire->setText(r.terminationDate);
    if (m_contractId != -1) {
        m_reminder->setChecked(r.reviewReminder);
        m_reminderDays->setValue(int(r.reminderDays));
    }
    LoadPartyLinks(PartyLinkType::Local, r.localParties);
    LoadPartyLinks(PartyLinkType::Other, r.otherParties);
    setAdministratorID(r.administratorId);
    LoadLinkedFiles(r.files);
    setDirty(false);
    NavButtonClick(0);
}

void TfrmEdit::FillCategories()
{
    m_categories->blockSignals(true);
    m_categories->clear();
    m_categories->addItems(::FillCategories(m_dm.ADOConnection()));
    m_categories->blockSignals(false);
}

// ---- Saving and closing

ContractRecord TfrmEdit::currentRecord() const
{
    ContractRecord r;
    r.id = m_contractId;
    r.name = m_name->text();
    r.serial = m_serial->text();
    r.notes = notesWithCrLf(m_notes->toPlainText());
    r.category = m_categories->currentText();
    r.qty = m_qty->value();
    r.commencementDate = m_commence->text();
    r.terminationDate = m_expire->text();
    r.reviewReminder = m_reminder->isChecked();
    r.reminderDays = m_reminderDays->value();
    r.administratorId = m_administratorId;
    r.localParties = partyEntries(PartyLinkType::Local);
    r.otherParties = partyEntries(PartyLinkType::Other);
    for (int i = 0; i < m_files->topLevelItemCount(); ++i)
        r.files.append({m_files->topLevelItem(i)->data(1, filePathRole).toString()});
    return r;
}

void TfrmEdit::showSavedRecord(const ContractRecord &record)
{
    if (m_contractId == -1 && record.id != -1) {
        m_contractId = record.id;
        m_id->blockSignals(true);
        m_id->setText(QString::number(record.id));
        m_id->blockSignals(false);
    }
    ShowStatus(SavedContractStatus(record, m_clock));
}

void TfrmEdit::SaveContract()
{
    ContractRecord record = currentRecord();
    try {
        ::SaveContract(m_dm.ADOConnection(), record, today());
    } catch (const ContractLinkError &error) {
        // The row is stored; the links of the failing group are not.
        showSavedRecord(record);
        m_dialogs.message(this, Prompter::Kind::Error, error.messageWithSql(), Prompter::Buttons::Ok);
        throw;
    }
    showSavedRecord(record);
    setDirty(false);
    m_dataChanged = true;
}

bool TfrmEdit::FormClose()
{
    if (m_dirty) {
        const auto answer =
            m_dialogs.message(this, Prompter::Kind::Confirmation, ContractMessages::saveBeforeClosing(),
                              Prompter::Buttons::YesNo);
        if (answer == Prompter::Answer::Yes) {
            try {
                SaveContract();
            } catch (...) {
                m_errors.handleCurrentException();
                return false;
            }
        } else {
            setDirty(false);
        }
    }
    showBorrowedEntries(true);
    return true;
}

void TfrmEdit::closeEvent(QCloseEvent *event)
{
    if (!m_closing && !FormClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
    m_closing = false;
}

void TfrmEdit::reject()
{
    if (m_closing || FormClose()) {
        const bool was = m_closing;
        m_closing = true;
        QDialog::reject();
        m_closing = was;
    }
}

// ---- Showing

void TfrmEdit::setBorrowedMenus(QMenu *gridMenu, QMenu *listMenu)
{
    m_gridMenu = gridMenu;
    m_listMenu = listMenu;
}

void TfrmEdit::showBorrowedEntries(bool shown)
{
    for (QMenu *menu : {m_gridMenu.data(), m_listMenu.data()}) {
        if (!menu)
            continue;
        for (QAction *entry : menu->actions())
            for (const QString &name : borrowedNames)
                for (const char *prefix : {"menGrid", "menList"})
                    if (entry->objectName() == QLatin1String(prefix) + name)
                        entry->setVisible(shown);
    }
}

void TfrmEdit::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (m_mainWindow) {
            const QRect main = m_mainWindow->frameGeometry();
            const int top = std::max(0, main.top() + main.height() / 2 - frameGeometry().height() / 2);
            const int left = std::max(0, main.left() + main.width() / 2 - frameGeometry().width() / 2);
            move(left, top);
        }
        showBorrowedEntries(false);
        if (m_contractId == -1)
            ResetEditor();
        m_name->setFocus();
        m_dataChanged = false;
        applyTheme();
    }
    QDialog::showEvent(event);
}

void TfrmEdit::applyTheme()
{
    setWindowTitle(QStringLiteral("Pactora"));
    const bool dark = darkPalette();
    // The light face of the editor, unless a dark skin is on: its text colours
    // would vanish on light grey.
    setStyleSheet(dark ? QString()
                       : QStringLiteral("QDialog#frmEdit { background: #F0F0F0; }"
                                        " QLineEdit[readOnly=\"true\"], QPlainTextEdit[readOnly=\"true\"]"
                                        " { background: #F0F0F0; }"));
    const QColor heading = m_headingColor ? m_headingColor() : QColor(0x2B, 0x57, 0x97);
    for (QWidget *bar : std::as_const(m_headings))
        bar->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(bar->objectName(), heading.name()));
    const QColor window = QApplication::palette().color(QPalette::Window);
    for (TovHeadingPanel *body : std::as_const(m_bodies)) {
        body->setGradientStart(dark ? window.lighter(125) : QColor(0xF0, 0xF0, 0xF0));
        body->setGradientEnd(dark ? window : QColor(0xC0, 0xC0, 0xC0));
    }
    page(PartyLinkType::Local).list->headerItem()->setText(0, QStringLiteral("Party Names"));
    NavButtonClick(currentPage());
}

void TfrmEdit::ApplyAccessRights(quint8 code)
{
    if (code != 1 && code != 2 && code != 3)
        return;
    m_rights = code;
    const bool writable = code != 1;
    for (QLineEdit *edit : {m_name, m_serial, m_id, m_commence, m_expire})
        edit->setReadOnly(!writable);
    m_id->setReadOnly(true);
    for (QSpinBox *spin : {m_qty, m_reminderDays})
        spin->setReadOnly(!writable);
    m_notes->setReadOnly(!writable);
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_categories, m_dtpCommence, m_dtpExpire, m_reminder, m_administrator, m_adminNew, m_adminEdit,
             m_party1.add, m_party1.remove, m_party1.edit, m_party2.add, m_party2.remove, m_party2.edit,
             m_fileLink, m_fileUnlink})
        w->setEnabled(writable);
    m_menFileAdd->setEnabled(writable);
    m_menFileDelete->setEnabled(writable);
    if (writable) {
        // Edit and unlink follow the selection again.
        for (PartyLinkType type : {PartyLinkType::Local, PartyLinkType::Other})
            RefreshPartyButtons(type);
        m_adminEdit->setEnabled(m_administratorId != NoAdministrator);
    }
    setDirty(m_dirty);
}

// ---- Administrator

void TfrmEdit::FillAdministrators()
{
    QSignalBlocker block(m_administrator);
    m_administrator->clear();
    for (const AdministratorChoice &choice : ::FillAdministrators(m_dm.ADOConnection()))
        m_administrator->addItem(choice.name, choice.id);
}

void TfrmEdit::setAdministratorID(int id)
{
    m_administratorId = id;
    int index = m_administrator->findData(id);
    if (index < 0) {
        FillAdministrators();
        index = m_administrator->findData(id);
    }
    if (index < 0) {
        index = m_administrator->findData(NoAdministrator);
        m_administratorId = NoAdministrator;
    }
    {
        QSignalBlocker block(m_administrator);
        m_administrator->setCurrentIndex(index);
    }
    ShowAdministratorDetails();
}

void TfrmEdit::ShowAdministratorDetails()
{
    if (m_administratorId == NoAdministrator) {
        ClearAdministratorDetails();
        return;
    }
    const auto details = LoadAdministratorDetails(m_dm.ADOConnection(), m_administratorId);
    if (!details)
        return;
    m_adminAddress->setPlainText(details->address);
    m_adminNotes->setPlainText(details->notes);
    m_adminEmail->setText(details->email);
    m_adminPhone->setText(details->phone);
    m_adminMob->setText(details->mobile);
    m_adminFax->setText(details->fax);
    m_adminEdit->setEnabled(canChange());
}

void TfrmEdit::ClearAdministratorDetails()
{
    m_adminEdit->setEnabled(false);
    for (QLineEdit *e : {m_adminPhone, m_adminMob, m_adminFax, m_adminEmail})
        e->clear();
    m_adminAddress->clear();
    m_adminNotes->clear();
}

void TfrmEdit::cbAdministratorSelect(int index)
{
    if (index < 0)
        return;
    setAdministratorID(m_administrator->itemData(index).toInt());
    setDirty(true);
}

void TfrmEdit::AdminAddBtnClick()
{
    if (!m_partyDialogs)
        return;
    const int id = m_partyDialogs->ShowEditor(ContractPartyDialogs::Administrator, -1, 3, this);
    if (id >= 0) {
        setAdministratorID(id);
        setDirty(true);
    }
}

void TfrmEdit::AdminEditButtonXClick()
{
    if (!m_partyDialogs)
        return;
    m_partyDialogs->ShowEditor(ContractPartyDialogs::Administrator, m_administratorId, 3, this);
    const int keep = m_administratorId;
    FillAdministrators();
    setAdministratorID(keep);
}

// ---- Party links

void TfrmEdit::LoadPartyLinks(PartyLinkType type, const QList<LinkedParty> &parties)
{
    ClearPartyDetails(type);
    QTreeWidget *list = page(type).list;
    list->clear();
    for (const LinkedParty &party : parties) {
        auto *item = new QTreeWidgetItem(list, {party.name});
        item->setData(0, partyIdRole, party.id);
    }
}

QList<LinkedParty> TfrmEdit::partyEntries(PartyLinkType type) const
{
    QList<LinkedParty> out;
    const QTreeWidget *list = type == PartyLinkType::Local ? m_party1.list : m_party2.list;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append({list->topLevelItem(i)->text(0), list->topLevelItem(i)->data(0, partyIdRole).toInt()});
    return out;
}

void TfrmEdit::RefreshPartyButtons(PartyLinkType type)
{
    PartyPage &pg = page(type);
    const QList<QTreeWidgetItem *> selected = pg.list->selectedItems();
    if (selected.isEmpty()) {
        pg.edit->setEnabled(false);
        pg.remove->setEnabled(false);
        return;
    }
    pg.edit->setEnabled(canChange());
    pg.remove->setEnabled(canChange());
    ShowPartyDetails(selected.constFirst()->data(0, partyIdRole).toInt(), type);
}

void TfrmEdit::ShowPartyDetails(int partyId, PartyLinkType type)
{
    const auto d = LoadPartyDetails(m_dm.ADOConnection(), partyId);
    if (!d)
        return;
    PartyPage &pg = page(type);
    const QString texts[] = {d->name, d->contact, d->email, d->phone, d->mobile, d->fax};
    for (int i = 0; i < 6; ++i)
        pg.lines.at(i)->setText(texts[i]);
    pg.address->setPlainText(d->address);
    pg.notes->setPlainText(d->notes);
}

void TfrmEdit::ClearPartyDetails(PartyLinkType type)
{
    PartyPage &pg = page(type);
    for (QLineEdit *line : std::as_const(pg.lines))
        line->clear();
    pg.address->clear();
    pg.notes->clear();
    RefreshPartyButtons(type);
}

void TfrmEdit::LinkPartyClick(PartyLinkType type)
{
    if (!m_partyDialogs)
        return;
    const auto chosen = m_partyDialogs->SelectParty(int(type), this);
    if (!chosen)
        return;
    QTreeWidget *list = page(type).list;
    QList<LinkedParty> entries = partyEntries(type);
    const auto [index, added] = LinkParty(entries, *chosen);
    QTreeWidgetItem *item = added ? new QTreeWidgetItem(list) : list->topLevelItem(index);
    item->setText(0, chosen->name);
    item->setData(0, partyIdRole, chosen->id);
    if (added)
        setDirty(true);
    list->scrollToItem(item);
    list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    RefreshPartyButtons(type);
}

void TfrmEdit::UnlinkPartyClick(PartyLinkType type)
{
    QTreeWidget *list = page(type).list;
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.constFirst();
    const auto answer =
        m_dialogs.message(this, Prompter::Kind::Confirmation, ContractMessages::unlinkParty(item->text(0)),
                          Prompter::Buttons::YesNoCancel);
    if (answer != Prompter::Answer::Yes)
        return;
    delete item;
    setDirty(true);
    ClearPartyDetails(type);
}

void TfrmEdit::EditPartyClick(PartyLinkType type)
{
    QTreeWidget *list = page(type).list;
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty() || !m_partyDialogs)
        return;
    QTreeWidgetItem *item = selected.constFirst();
    const int id = m_partyDialogs->ShowEditor(ContractPartyDialogs::Party, item->data(0, partyIdRole).toInt(),
                                              int(type), this);
    if (id < 0)
        return;
    if (const auto details = LoadPartyDetails(m_dm.ADOConnection(), id))
        item->setText(0, details->name);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *entry = list->topLevelItem(i);
        if (entry->data(0, partyIdRole).toInt() == id) {
            list->scrollToItem(entry);
            list->setCurrentItem(entry, 0, QItemSelectionModel::NoUpdate);
            break;
        }
    }
    RefreshPartyButtons(type);
}

// ---- Linked files

void TfrmEdit::appendFile(const QString &path)
{
    auto *item = new QTreeWidgetItem(m_files, {linkedFileName(path), path});
    item->setData(1, filePathRole, path);
    const QFontMetrics metrics(m_files->font());
    for (int column : {0, 1}) {
        // The file name shares its cell with the file-type picture.
        const int need = metrics.horizontalAdvance(item->text(column)) + (column == 0 ? 22 : 0);
        if (m_files->columnWidth(column) < need)
            m_files->setColumnWidth(column, need + 20);
    }
}

void TfrmEdit::LoadLinkedFiles(const QList<LinkedFile> &files)
{
    m_files->setUpdatesEnabled(false);
    m_files->clear();
    m_files->setColumnWidth(0, 100);
    m_files->setColumnWidth(1, std::max(100, m_files->viewport()->width() - 100));
    for (const LinkedFile &file : files)
        appendFile(file.path);
    RefreshFileIcons();
    m_files->setUpdatesEnabled(true);
    setDirty(false);
}

void TfrmEdit::RefreshFileIcons()
{
    static QFileIconProvider provider;
    for (int i = 0; i < m_files->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_files->topLevelItem(i);
        const QFileInfo info(item->data(1, filePathRole).toString());
        // A path the desktop cannot resolve gets no picture.
        item->setIcon(0, info.exists() ? provider.icon(info) : QIcon());
    }
}

void TfrmEdit::menFileViewClick()
{
    const QList<QTreeWidgetItem *> selected = m_files->selectedItems();
    if (selected.isEmpty())
        return;
    const QString path = selected.constFirst()->data(1, filePathRole).toString();
    if (!QFileInfo::exists(path)) {
        m_dialogs.message(this, Prompter::Kind::Warning, ContractMessages::linkedFileMissing(path),
                          Prompter::Buttons::Ok);
        return;
    }
    if (!m_shell.open(path))
        m_dialogs.message(this, Prompter::Kind::Warning, ContractMessages::linkedFileNotOpened(path),
                          Prompter::Buttons::Ok);
}

void TfrmEdit::menFileAddClick()
{
    FileRequest request;
    if (m_files->topLevelItemCount() > 0) {
        const QString last =
            m_files->topLevelItem(m_files->topLevelItemCount() - 1)->data(1, filePathRole).toString();
        const int cut = std::max(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
        request.folder = cut > 0 ? last.left(cut) : QString();
    }
    const QString path = m_dialogs.openFile(this, request);
    if (path.isEmpty())
        return;
    appendFile(path);
    RefreshFileIcons();
    setDirty(true);
}

void TfrmEdit::menFileDeleteClick()
{
    const QList<QTreeWidgetItem *> selected = m_files->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.constFirst();
    const auto answer = m_dialogs.message(
        this, Prompter::Kind::Confirmation,
        ContractMessages::unlinkFile(item->data(1, filePathRole).toString()), Prompter::Buttons::YesNo);
    if (answer != Prompter::Answer::Yes)
        return;
    delete item;
    setDirty(true);
}
