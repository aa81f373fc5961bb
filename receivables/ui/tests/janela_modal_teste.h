#pragma once

// Helpers of the tests that meet a window run modally (the collection centre opened by class
// name): the window is reached when it shows, and its controls by their names.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace tarvo::receivables::testing {

// Runs `action` on the modal window that the next call opens, then closes it.
inline void noModal(const std::function<void(QWidget *)> &action)
{
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
        modal->close();
    });
}

// A control of the window, by its name.
template <class W = QWidget> W *controle(QWidget *janela, const char *nome)
{
    return janela->findChild<W *>(QString::fromLatin1(nome));
}

} // namespace tarvo::receivables::testing
