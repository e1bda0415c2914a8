#pragma once

#include "platform/widgets/Progress.h"

#include <QDialog>

class QProgressBar;

namespace velmora::platform {

// The Qt box behind Progress: application-modal, captioned as the caller
// says, without a close button, refusing Escape and the close box.
class ProgressBox : public QDialog, public Progress {
public:
    ProgressBox(const QString& caption, const QString& text);

    void advance(double share) override;
    bool cancelled() const override { return false; }

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int steps = 1000;
    QProgressBar* m_bar = nullptr;
};

} // namespace velmora::platform
