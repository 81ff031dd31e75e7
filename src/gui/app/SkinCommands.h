#pragma once

#include <QColor>
#include <QObject>

class QActionGroup;
class TfrmMain;

// The skins: the ribbon's Skin drop-down, applying a skin file to the whole
// application, the default look a missing skin falls back to, and the
// heading colour that follows the skin.
class SkinCommands : public QObject
{
    Q_OBJECT
public:
    explicit SkinCommands(TfrmMain &shell);

    // At window creation: the stored skin, checked and applied.
    void RestoreSkin();
    // False (and the default look) when the skin file cannot be used.
    bool ApplySkin(const QString &name);
    QString checkedSkin() const;
    QColor headingColor() const { return m_headingColor; }

signals:
    void headingColorChanged(const QColor &color);

private:
    QString skinFile(const QString &name) const;
    void useDefaultLook();
    void saveOnClose();

    TfrmMain &m_shell;
    QActionGroup *m_skinGroup = nullptr;
    QColor m_headingColor;
};
