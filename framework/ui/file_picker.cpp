#include "framework/ui/file_picker.h"

#include <QApplication>
#include <QFileDialog>

namespace tarvo::ui {

namespace {

FilePicker *&installed()
{
    static FilePicker *picker = nullptr;
    return picker;
}

QString dialogoQt(const PedidoArquivo &p)
{
    QFileDialog dialog(QApplication::activeWindow(), p.titulo, p.inicio, p.filtro);
    switch (p.tipo) {
    case PedidoArquivo::Tipo::Abrir:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case PedidoArquivo::Tipo::Salvar:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case PedidoArquivo::Tipo::Pasta:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!p.sufixoPadrao.isEmpty())
        dialog.setDefaultSuffix(p.sufixoPadrao);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void installFilePicker(FilePicker *picker)
{
    installed() = picker;
}

QString EscolheArquivo(const PedidoArquivo &pedido)
{
    return installed() ? installed()->escolhe(pedido) : dialogoQt(pedido);
}

ScriptedFilePicker::ScriptedFilePicker() : previous_(installed())
{
    installFilePicker(this);
}

ScriptedFilePicker::~ScriptedFilePicker()
{
    installFilePicker(previous_);
}

ScriptedFilePicker &ScriptedFilePicker::choose(const QString &path)
{
    respostas_.push_back(path);
    return *this;
}

QString ScriptedFilePicker::escolhe(const PedidoArquivo &pedido)
{
    pedidos_.append(pedido);
    if (respostas_.empty())
        return QString();
    const QString path = respostas_.front();
    respostas_.pop_front();
    return path;
}

} // namespace tarvo::ui
