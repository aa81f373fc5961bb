#pragma once

// Choosing a file or a folder, the one way every window asks for one: the program shows Qt's
// file dialogs; tests install a scripted picker (ScriptedFilePicker below) that answers from a
// queue and records what was asked.

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace tarvo::ui {

struct PedidoArquivo {
    // AbrirVarios: several existing files at once (EscolheArquivos).
    enum class Tipo { Abrir, Salvar, Pasta, AbrirVarios };
    Tipo tipo = Tipo::Abrir;
    QString titulo;
    QString inicio;       // the folder, or the suggested file, the dialog starts from
    QString filtro;       // "Imagens (*.png *.jpg)"; empty: every file
    QString sufixoPadrao; // added to a typed name without one ("rtf")
};

class FilePicker {
public:
    virtual ~FilePicker() = default;
    // The chosen path; empty when cancelled.
    virtual QString escolhe(const PedidoArquivo &pedido) = 0;
    // The chosen paths of a several-files request; empty when cancelled. A picker that offers
    // one file at a time answers with that one.
    virtual QStringList escolheVarios(const PedidoArquivo &pedido);
};

// Installs the picker used from now on (not owned); nullptr goes back to Qt's dialogs.
void installFilePicker(FilePicker *picker);
QString EscolheArquivo(const PedidoArquivo &pedido);
// Several existing files at once (the request's type becomes AbrirVarios); empty when cancelled.
QStringList EscolheArquivos(PedidoArquivo pedido);

// While alive, answers every request from its queue (an empty answer is Cancel, and so is a
// request with nothing queued) and keeps the requests.
class ScriptedFilePicker final : public FilePicker {
public:
    ScriptedFilePicker();
    ~ScriptedFilePicker() override;
    ScriptedFilePicker(const ScriptedFilePicker &) = delete;
    ScriptedFilePicker &operator=(const ScriptedFilePicker &) = delete;

    ScriptedFilePicker &choose(const QString &path);
    // One answer of several files, for a several-files request.
    ScriptedFilePicker &chooseMany(const QStringList &paths);
    QString escolhe(const PedidoArquivo &pedido) override;
    QStringList escolheVarios(const PedidoArquivo &pedido) override;
    const QList<PedidoArquivo> &pedidos() const { return pedidos_; }
    qsizetype pendentes() const { return qsizetype(respostas_.size()); }

private:
    FilePicker *previous_;
    std::deque<QStringList> respostas_;
    QList<PedidoArquivo> pedidos_;
};

} // namespace tarvo::ui
