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
    QWidget *parent = QApplication::activeWindow();
    switch (p.tipo) {
    case PedidoArquivo::Tipo::Abrir:
        return QFileDialog::getOpenFileName(parent, p.titulo, p.inicio, p.filtro);
    case PedidoArquivo::Tipo::Salvar:
        return QFileDialog::getSaveFileName(parent, p.titulo, p.inicio, p.filtro);
    case PedidoArquivo::Tipo::Pasta:
        break;
    }
    return QFileDialog::getExistingDirectory(parent, p.titulo, p.inicio);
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
