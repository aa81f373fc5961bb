/*
 * Forwards requests for customer windows to callbacks installed from elsewhere, so this code needs
 * no knowledge of the windows themselves. The callbacks live in one shared object, and a request
 * whose callback is empty opens nothing. Only the sale block does work of its own first, opening
 * the title lists and reading the blocking counts.
 */
#include "sales/ui/janelas_cliente_pedido.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "sales/validacao_credito.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

JanelasClientePedido &janelas()
{
    // Built on first use, so an install made during static initialisation already finds it.
    static JanelasClientePedido j;
    return j;
}

} // namespace

void InstalaJanelasClientePedido(JanelasClientePedido j)
{
    // Replaces the whole set: a second install with only HistoricoCredito filled leaves the other
    // four windows without a callback.
    janelas() = std::move(j);
}

void ExibeBloqueioVendaCliente(db::Database &db, int company, int customer, const QString &caption,
                               const QString &mensagem, QWidget *parent)
{
    // Both lists belong to this call and the callback receives references, so the window must be
    // done with them when it returns.
    db::Dataset vencidos(db);
    db::Dataset abertos(db);
    QString qtdVencidos;
    QString qtdAbertos;
    try {
        AbreTitulosCliente(vencidos, abertos, company, customer);
        QSqlQuery q = db.exec(QStringLiteral("SELECT CLIQTDTITVCDBLQ, CLIQTDTITABEBLQ FROM "
                                             "TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                              {company, customer});
        // Without a customer row both counts stay empty texts and the window is still shown.
        if (q.next()) {
            qtdVencidos = q.value(0).toString();
            qtdAbertos = q.value(1).toString();
        }
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ") + db::originalMessage(e), QStringLiteral("E"));
        return;
    }
    if (janelas().BloqueioVenda)
        janelas().BloqueioVenda(vencidos, abertos, caption, mensagem, qtdVencidos, qtdAbertos,
                                parent);
}

// The company is ignored: the history window receives just the customer.
void ExibeHistoricoConsultasCredito(db::Database &db, int, int customer, QWidget *parent)
{
    if (janelas().HistoricoCredito)
        janelas().HistoricoCredito(db, customer, parent);
}

void ImprimeFichaCadastralCliente(db::Database &db, int company, int customer, QWidget *parent)
{
    if (janelas().FichaCadastral)
        janelas().FichaCadastral(db, company, customer, parent);
}

bool ManutencaoRelacionamentoCliente(db::Database &db, int company, QList<PostCliente> &posts,
                                     QWidget *parent)
{
    // The test comes first because calling an empty std::function throws; without a callback the
    // result is false and `posts` is untouched.
    return janelas().ManutencaoRelacionamento &&
           janelas().ManutencaoRelacionamento(db, company, posts, parent);
}

void ConfiguracaoAvancadaCliente(db::Database &db, int company, db::Dataset &cliente,
                                 QWidget *parent)
{
    if (janelas().ConfiguracaoAvancada)
        janelas().ConfiguracaoAvancada(db, company, cliente, parent);
}

} // namespace tarvo::sales
