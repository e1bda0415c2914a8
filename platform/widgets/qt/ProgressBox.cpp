/*
 * Shows a progress dialog from its constructor, without an event loop of its own: the constructor,
 * advance and beyondCancel each pump pending events, so that painting and clicks are handled while
 * the task runs. Cancelling closes nothing; it sets a flag that the task has to poll through
 * cancelled().
 */
#include "platform/widgets/qt/ProgressBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::platform {

ProgressBox::ProgressBox(const QString& caption, const QString& text) : QDialog(QApplication::activeWindow())
{
    setObjectName(QStringLiteral("VelmoraProgress"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, steps);
    m_bar->setMinimumWidth(320);
    layout->addWidget(m_bar);
    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("VelmoraProgressCancel"));
    // QDialog::reject is virtual, so this connection reaches the override, which records the
    // request and leaves the box open.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    show();
    QCoreApplication::processEvents();
}

void ProgressBox::advance(double share)
{
    // The share is a fraction of the whole: 0.5 gives 500 of 1000 steps, and 1.7 is held to 1000.
    m_bar->setValue(static_cast<int>(std::clamp(share, 0.0, 1.0) * steps));
    QCoreApplication::processEvents();
}

void ProgressBox::beyondCancel()
{
    m_cancel->setEnabled(false);
    QCoreApplication::processEvents();
}

void ProgressBox::closeEvent(QCloseEvent* event)
{
    m_cancelled = true;
    event->ignore();
}

} // namespace velmora::platform
