/*
 * Shows one file as read-only, unwrapped, fixed-width text in a dialog of fixed size. MostraXML
 * creates the dialog, has Navega load the file and then blocks until the user closes it.
 */
#include "nfe/ui/frm_browser_xml.h"

#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tarvo::nfe {

TfrmBrowser::TfrmBrowser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(Caption());
    // Fixed border and only the system menu.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    texto = new QPlainTextEdit(this);
    texto->setObjectName(QStringLiteral("WebBrowser1"));
    texto->setReadOnly(true);
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(texto);
    setFixedSize(777, 552);
}

TfrmBrowser::~TfrmBrowser() = default;

QString TfrmBrowser::Caption()
{
    return QStringLiteral("::xml View::");
}

void TfrmBrowser::Navega(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // The failure is written where the file's text would be, so the caller gets no error and
        // the dialog still opens.
        texto->setPlainText(QString::fromUtf8("Não foi possível abrir o arquivo ") + arquivo +
                            QStringLiteral("."));
        return;
    }
    // Shown as text: nothing in the file is run or fetched.
    texto->setPlainText(QString::fromUtf8(f.readAll()));
}

void MostraXML(QWidget *parent, const QString &arquivo)
{
    // The viewer can live on the stack because exec() returns only after the dialog closes.
    // Position and text are set first, so it appears complete.
    TfrmBrowser viewer(parent);
    viewer.move(200, 50);
    viewer.Navega(arquivo);
    viewer.exec();
}

} // namespace tarvo::nfe
