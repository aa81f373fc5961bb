#pragma once

// The system parameters as the parameters window edits them: every catalogued column of the
// parameter tables (the company's row where the table has COD_EMP, else the one row), which
// release passwords are set (never the passwords), the company's ICMS sharing percentages and
// the six sequence counters. The save checks first and then stores everything in one
// transaction, so a failure leaves every table as it was.

#include "admin/catalogo_parametros.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// The counters of page "Sequenciais", kept where their draws keep them.
enum class ContadorSistema {
    PedidoVenda,          // the order number drawn by SP_ERP_GETPROXNUMPEDVENDA
    LoteRomaneio,         // TPARAMETROS.LOTE_LG
    LoteContasReceber,    // TPARAMETROS.LOTE_CR
    ChequeTesouraria,     // TPARAMETROS.CHEQUE_ID_CR
    LoteCobranca,         // TPARAMETROS.LOTE_COB
    LoteCadastroPedido    // the order batch code (VD_LOTE_CADPED.COD_LOTE)
};

struct DefinicaoContador {
    ContadorSistema contador;
    QString rotulo; // "5. Núm.Pedido de Venda"
};
const QList<DefinicaoContador> &ContadoresSistema();

struct PartilhaIcms {
    QString ano;
    QVariant percentual; // null when not typed
};

// An order integrator's named parameter per branch, and its price list per business unit: the
// rows are data of their tables; the window edits their values only.
struct ParametroIntegrador {
    int codDiv = 0;
    int codOrigem = 0;
    QString nome;
    QString valor;
    QString exibicao;
};
struct ListaPrecoIntegrador {
    int codOrigem = 0;
    int codUnidade = 0;
    QString unidade;
    QString listaPreco;
};

struct ParametrosSistema {
    // "TABELA.COLUNA" → stored value (null for none); passwords are never here.
    QHash<QString, QVariant> valores;
    // Keys of the release passwords that have a stored hash.
    QSet<QString> senhasGuardadas;
    // Passwords typed on this edit (replace the stored one) and those to remove.
    QHash<QString, QString> senhasNovas;
    QSet<QString> senhasRemovidas;
    QList<PartilhaIcms> partilha;
    QList<ParametroIntegrador> integradores;
    QList<ListaPrecoIntegrador> listasIntegradores;
    // The counters as loaded and the edits typed (blank: unchanged).
    QHash<ContadorSistema, qint64> contadores;
    QHash<ContadorSistema, QString> contadoresDigitados;

    QVariant valor(const QString &tabela, const QString &coluna) const;
    QString texto(const QString &tabela, const QString &coluna) const; // trimmed
    void define(const QString &tabela, const QString &coluna, const QVariant &valor);
    // A password counts as present when a hash is kept (and not removed) or one was typed.
    bool temSenha(const QString &tabela, const QString &coluna) const;
};

ParametrosSistema LeParametrosSistema(db::Database &db, int empresa);

// The first failing save check: its message, the page to open and the parameter to focus
// ("TABELA.COLUNA", or "TRIBUTOS" for the ICMS grid, "SEQUENCIAIS" for a counter).
struct RecusaParametros {
    QString mensagem;
    QString pagina;
    QString chave;
    QString tipo = QStringLiteral("I");
};
std::optional<RecusaParametros> RecusaParametrosSistema(db::Database &db, int empresa,
                                                        const ParametrosSistema &p);

// The refusal thrown by the save (the window shows it after the transaction ended).
class ParametrosRecusados : public std::exception {
public:
    explicit ParametrosRecusados(RecusaParametros r) : recusa(std::move(r)) {}
    const char *what() const noexcept override { return "parametros recusados"; }
    RecusaParametros recusa;
};

// Stores every table, the passwords, the ICMS rows and the counters in one transaction, after
// the checks (thrown as ParametrosRecusados). The user needs the alter right on the routine
// "Param. Sistema"; changing a counter also the administrator right, and a counter is never set
// below the value it holds when locked.
void GravaParametrosSistema(db::Database &db, int empresa, int usuario,
                            const ParametrosSistema &p);

// The routine's right (system "Principal").
QString RotinaParametrosSistema();

} // namespace tarvo::admin
