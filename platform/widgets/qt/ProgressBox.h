#pragma once

#include "platform/widgets/Progress.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace velmora::platform {

// The Qt box behind Progress: application-modal, captioned as the caller
// says; its "Annuler" button, Escape and its close box ask the task to stop.
class ProgressBox : public QDialog, public Progress {
public:
    ProgressBox(const QString& caption, const QString& text);

    void advance(double share) override;
    bool cancelled() const override { return m_cancelled; }
    void beyondCancel() override;

protected:
    void reject() override { m_cancelled = true; }
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int steps = 1000;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = false;
};

} // namespace velmora::platform
