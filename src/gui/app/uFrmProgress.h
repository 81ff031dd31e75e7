#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// A small border-less window showing what a long operation on the user
// interface thread is doing: a title, a detail line and a bar.
class TfrmProgress : public QWidget
{
    Q_OBJECT
public:
    // mainWindow is the anchor when ShowProgress is given none.
    explicit TfrmProgress(QWidget *mainWindow = nullptr);

    void setMainWindow(QWidget *mainWindow) { m_mainWindow = mainWindow; }

    void ShowProgress(const QString &operation, const QString &detail, QWidget *anchor, double position);
    void HideProgress();
    // With a Cancel button, the window modal while it shows: the rest of the
    // program waits. True once Cancel was pressed.
    bool ShowCancellableProgress(const QString &operation, const QString &detail, double position);
    bool cancelRequested() const { return m_cancelRequested; }
    QPushButton *btnCancel() const { return m_cancel; }

    QLabel *lbOperation() const { return m_operation; }
    QLabel *lbDetails() const { return m_details; }
    QProgressBar *progressBar() const { return m_bar; }

private:
    QPointer<QWidget> m_mainWindow;
    QWidget *m_shape;
    QLabel *m_operation;
    QLabel *m_details;
    QProgressBar *m_bar;
    QElapsedTimer m_lastPaint;
    QPushButton *m_cancel;
    bool m_cancelRequested = false;
    QElapsedTimer m_lastEvents;
};
