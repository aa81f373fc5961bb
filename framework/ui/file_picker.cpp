/*
 * Answers requests for files or folders through one replaceable picker, falling back to Qt's
 * dialog when none is installed. A scripted picker installs itself while it lives and takes its
 * answers from a queue, first in, first out.
 */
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

QStringList dialogoQt(const PedidoArquivo &p)
{
    // The active window becomes the parent, so the dialog is modal over it.
    QFileDialog dialog(QApplication::activeWindow(), p.titulo, p.inicio, p.filtro);
    switch (p.tipo) {
    case PedidoArquivo::Tipo::Abrir:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case PedidoArquivo::Tipo::AbrirVarios:
        dialog.setFileMode(QFileDialog::ExistingFiles);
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
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

void installFilePicker(FilePicker *picker)
{
    installed() = picker;
}

QStringList FilePicker::escolheVarios(const PedidoArquivo &pedido)
{
    const QString path = escolhe(pedido);
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QString EscolheArquivo(const PedidoArquivo &pedido)
{
    if (installed())
        return installed()->escolhe(pedido);
    const QStringList paths = dialogoQt(pedido);
    return paths.isEmpty() ? QString() : paths.constFirst();
}

QStringList EscolheArquivos(PedidoArquivo pedido)
{
    pedido.tipo = PedidoArquivo::Tipo::AbrirVarios;
    return installed() ? installed()->escolheVarios(pedido) : dialogoQt(pedido);
}

// The picker in force is read before this one replaces it. Nested scripted pickers must therefore
// be destroyed in reverse order.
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
    // An empty path is queued as an empty list, so it reads as Cancel and not as one file without
    // a name.
    respostas_.push_back(path.isEmpty() ? QStringList() : QStringList{path});
    return *this;
}

ScriptedFilePicker &ScriptedFilePicker::chooseMany(const QStringList &paths)
{
    respostas_.push_back(paths);
    return *this;
}

QString ScriptedFilePicker::escolhe(const PedidoArquivo &pedido)
{
    // Uses up one whole answer: of three queued paths the first is returned and the others are
    // dropped.
    const QStringList paths = escolheVarios(pedido);
    return paths.isEmpty() ? QString() : paths.constFirst();
}

QStringList ScriptedFilePicker::escolheVarios(const PedidoArquivo &pedido)
{
    // Recorded before the queue is looked at, so a request with no answer left is kept too.
    pedidos_.append(pedido);
    if (respostas_.empty())
        return {};
    const QStringList paths = respostas_.front();
    respostas_.pop_front();
    return paths;
}

} // namespace tarvo::ui
