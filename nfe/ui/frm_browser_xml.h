#pragma once

// "::xml View::": an XML file shown as read-only text, the batch-return query's view of a
// batch's answer file.

#include <QDialog>

class QPlainTextEdit;

namespace tarvo::nfe {

class TfrmBrowser : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBrowser(QWidget *parent = nullptr);
    ~TfrmBrowser() override;

    static QString Caption(); // "::xml View::"

    // Shows the file's text; a file that cannot be read shows why.
    void Navega(const QString &arquivo);

    QPlainTextEdit *texto = nullptr;
};

// The viewer on the file, modal, at left 200 and top 50 of the screen.
void MostraXML(QWidget *parent, const QString &arquivo);

} // namespace tarvo::nfe
