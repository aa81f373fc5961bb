#pragma once

// The two return pages of the WMS Via Express exchange window: "Retorno das Entradas" and
// "Retorno das Saídas". Each lists its returns not yet applied in a grid whose rows open their
// items; "Liberar Documentos" applies them all and loads the page again. The window drives them
// through `PaginasRetornoWMS`: it creates them once, fills them after its own lists, closes them
// when the branch changes and hands them "Liberar Documentos" on their tab. The release opens
// its own transactions, one document at a time: the window never wraps it in one of its own.

#include "logistics/regras/retorno_wms_via_express.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class ExpandableRows;
}

// In tarvo::logistics, not a namespace ui of its own: that would hide tarvo::ui from every
// logistics window.
namespace tarvo::logistics {

class ConexaoWMSViaExpress;

struct AmbienteRetornoWMS {
    db::Database *erp = nullptr;
    // The warehouse's database of the window's branch, connected (the window's own
    // connection); null when it cannot connect, after saying why.
    std::function<db::Database *()> wms;
    int empresa = 0;
    QString usuario; // the current user's name
    // The window's status text and progress bar (total 0 clears the bar).
    std::function<void(const QString &)> status;
    std::function<void(int feitos, int total)> progresso;
};

class PaginaRetornoWMS : public QWidget {
    Q_OBJECT
public:
    enum class Lado { Entradas, Saidas };
    PaginaRetornoWMS(Lado lado, AmbienteRetornoWMS ambiente, QWidget *parent = nullptr);

    Lado lado() const { return lado_; }
    const RetornosWMS &retornos() const { return lista_; }

    // CarregaRetornoEntradas / CarregaRetornoSaidas: the page's lists read again.
    void carrega();
    // Both lists emptied (another branch is another warehouse).
    void fecha();
    // "Liberar Documentos" (actLiberaDocumentosExecute).
    void liberaDocumentos();

    QTableView *dbgRetorno = nullptr;
    QPushButton *btnLiberaDocumentos = nullptr;
    QAction *actLiberaDocumentos = nullptr;
    tarvo::ui::ExpandableRows *expansao = nullptr;

private:
    void preencheGrade();
    QWidget *itensDaLinha(int linha);

    Lado lado_;
    AmbienteRetornoWMS ambiente_;
    RetornosWMS lista_;
    QStandardItemModel *modelo_ = nullptr;
};

// The two pages, "Retorno das Entradas" first.
QList<QWidget *> CriaPaginasRetornoWMS(const AmbienteRetornoWMS &ambiente,
                                       QWidget *parent = nullptr);

class PaginasRetornoWMS {
public:
    virtual ~PaginasRetornoWMS() = default;
    virtual QWidget *paginaEntradas() = 0;
    virtual QWidget *paginaSaidas() = 0;
    // Fills both return lists for the branch over the connected warehouse.
    virtual void pesquisa(int filial) = 0;
    // Empties both lists (the branch changed).
    virtual void fecha() = 0;
    virtual bool temRetornosEntradas() const = 0;
    virtual bool temRetornosSaidas() const = 0;
    // "Liberar Documentos" on the incoming (false) or outgoing (true) tab.
    virtual void liberaDocumentos(bool saidas) = 0;
};

// The pages for the window `janela`, over the system's connection and the window's warehouse
// connection, with the window's status text and progress bar (total 0 clears the bar).
std::unique_ptr<PaginasRetornoWMS>
CriaPaginasRetornoWMS(QWidget *janela, db::Database &erp, ConexaoWMSViaExpress &conexao,
                      std::function<void(const QString &)> status,
                      std::function<void(int feitos, int total)> progresso);

} // namespace tarvo::logistics
