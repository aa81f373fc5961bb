#pragma once

// The two return pages of the WMS Via Express window ("Retorno das Entradas", "Retorno das
// Saídas") and their "Liberar Documentos", behind one small interface the window drives: it
// creates them once, fills them after its own lists, closes them when the branch changes and
// hands them "Liberar Documentos" on their tab.

#include <QString>

#include <memory>

class QWidget;

namespace tarvo::db {
class Database;
}

// In tarvo::logistics, not a namespace ui of its own: that would hide tarvo::ui from every
// logistics window.
namespace tarvo::logistics {

class ConexaoWMSViaExpress;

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
// connection; null while the returns are not available (the window then shows empty pages).
std::unique_ptr<PaginasRetornoWMS> CriaPaginasRetornoWMS(QWidget *janela, db::Database &erp,
                                                         ConexaoWMSViaExpress &conexao);

} // namespace tarvo::logistics
