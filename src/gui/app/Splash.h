#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The start-up picture with the version, held for about half a second.
class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    static constexpr int holdMs = 500;

    explicit TfrmSplash(QString appVersion);

    bool SplashDone() const { return m_done; }

    QLabel *lblVersion() const { return m_version; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_appVersion;
    QLabel *m_version;
    QTimer *m_timer;
    bool m_done = false;
    bool m_shown = false;
};
