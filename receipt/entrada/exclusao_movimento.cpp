#include "receipt/entrada/exclusao_movimento.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "payables/despesa_pedido.h"
#include "receipt/entrada/vinculo_compras_movimento.h"
#include "payables/parcela_paga_titulo.h"
#include "receipt/entrada/lote_validade_movimento.h"
#include "receipt/entrada/salva_movimento.h"
#include "receipt/entrada/titulos_exclusao_movimento.h"
#include "receipt/entrada/transferencia_movimento.h"
#include "stock/average_cost_period.h"
#include "stock/estorno_movimento.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tarvo::receipt {

namespace {

// A numbered step that failed: its message followed by the error's own text.
class FalhaEtapa : public Error {
public:
    using Error::Error;
};

// A refusal found inside the transaction, shown after the rollback.
class RecusaExclusao : public Error {
public:
    RecusaExclusao(const QString &mensagem, const QString &tipo) : Error(mensagem), tipo(tipo) {}
    QString tipo;
};

template <class Passo> void etapa(const QString &mensagem, Passo &&passo)
{
    try {
        passo();
    } catch (const FalhaEtapa &) {
        throw;
    } catch (const RecusaExclusao &) {
        throw;
    } catch (const std::exception &e) {
        throw FalhaEtapa(mensagem + errorMessage(e));
    }
}

QString codigo(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString texto(const QVariantMap &r, const char *c)
{
    const QVariant v = r.value(QString::fromLatin1(c));
    return v.isNull() ? QString() : v.toString().trimmed();
}

int inteiro(const QVariantMap &r, const char *c)
{
    return texto(r, c).toInt();
}

QList<QVariantMap> linhas(QSqlQuery &q)
{
    QList<QVariantMap> l;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap m;
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i).toUpper(), q.value(i));
        l << m;
    }
    q.finish();
    return l;
}

// Gate 4, before the question and again under the titles' locks.
std::optional<RecusaAlteracao> recusaTitulos(db::Database &db, const MovimentoAlteracao &m)
{
    if (m.flag.trimmed() != QLatin1String("C")) {
        if (payables::ExisteParcelaPagaTitulo(db, m.empresa, m.lanc, m.parceiro,
                                              stock::TipoDocumentoMovimento(m.tipo.trimmed())))
            return RecusaAlteracao{QStringLiteral("Existem parcela(s) paga(s) para o título do "
                                                  "contas a pagar vinculado a este lançamento \r "
                                                  "Exclusão cancelada !"),
                                   QStringLiteral("I"), QString()};
        return std::nullopt;
    }
    if (!m.obs.contains(QStringLiteral("GERADO ESTORNO DE VENDA N.º")))
        return std::nullopt;
    if (ExisteBoletoTituloReceber(db, m.empresa, m.lanc, m.parceiro, QStringLiteral("E")))
        return RecusaAlteracao{QStringLiteral("Existem boleto(s) emitido(s) para o título do "
                                              "contas a receber vinculado a este lançamento \r "
                                              "Exclusão cancelada !"),
                               QStringLiteral("I"), QString()};
    // A paid instalment refuses the deletion as it refuses an alteration: deleting the
    // movement would delete a settled receivable.
    if (ExisteBoletoTituloReceber(db, m.empresa, m.lanc, m.parceiro, QStringLiteral("A")))
        return RecusaAlteracao{QStringLiteral("Existem parcela(s) paga(s) para o título do "
                                              "contas a receber vinculado a este lançamento \r "
                                              "Exclusão cancelada !"),
                               QStringLiteral("I"), QString()};
    return std::nullopt;
}

MovimentoAlteracao dadosDoCabecalho(const MovimentoExclusao &m, const QVariantMap &h)
{
    MovimentoAlteracao a;
    a.empresa = m.empresa;
    a.usuario = m.usuario;
    a.apelido = m.apelido;
    a.lanc = m.lanc;
    a.filial = inteiro(h, "COD_DIV");
    a.data = db::toDateTime(h.value(QStringLiteral("DATA"))).date();
    a.modelo = texto(h, "MODELO");
    a.flag = texto(h, "FLAG");
    a.obs = texto(h, "OBS");
    a.parceiro = inteiro(h, "COD_FORN");
    a.tipo = texto(h, "TIPO");
    return a;
}

TitulosMovimento titulosDe(const MovimentoAlteracao &a)
{
    return {a.empresa, a.lanc, a.parceiro, a.tipo, a.flag == QLatin1String("C")};
}

// The header under lock, as the window loaded it; gone or saved since: refused.
QVariantMap cabecalhoTravado(db::Database &db, const MovimentoExclusao &m)
{
    QSqlQuery q = db::lockRows(
        db, QStringLiteral("SELECT * FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"),
        {m.empresa, m.lanc});
    const QList<QVariantMap> rows = linhas(q);
    if (rows.isEmpty())
        throw RecusaExclusao(QStringLiteral("Lançamento alterado por outro usuário"),
                             QStringLiteral("I"));
    const QDateTime gravada = db::toDateTime(rows.first().value(QStringLiteral("DATA_ALT")));
    const bool igual = gravada.isValid() == m.dataAltCarregada.isValid() &&
                       (!gravada.isValid() ||
                        gravada.toSecsSinceEpoch() == m.dataAltCarregada.toSecsSinceEpoch());
    if (!igual)
        throw RecusaExclusao(QStringLiteral("Lançamento alterado por outro usuário"),
                             QStringLiteral("I"));
    return rows.first();
}

// What other workstations could change under the deletion is locked and checked again before
// any write: the titles (a settlement), the transfer copy (its take-over) and the batches (an
// output): a batch with outputs would be left pointing at a deleted movement.
void verificaSobTrava(db::Database &db, const MovimentoExclusao &m, const MovimentoAlteracao &a)
{
    try {
        app::exigeDireito(db, m.empresa, m.usuario, QStringLiteral("Estoques"), 2, 1,
                          app::Direito::Excluir);
    } catch (const Error &e) {
        throw RecusaExclusao(e.message(), QStringLiteral("E"));
    }
    TravaTitulosMovimento(db, titulosDe(a));
    if (const std::optional<RecusaAlteracao> r = recusaTitulos(db, a))
        throw RecusaExclusao(r->mensagem, r->tipo);
    db::lockRows(db, QStringLiteral("SELECT LANC FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND"
                                    " DOC = ? AND ORIGEM = ?"),
                 {m.empresa, m.lanc, 2});
    if (VerificaIntegracao(db, m.empresa, m.lanc))
        throw RecusaExclusao(TextoMovimentoIntegrado(), QStringLiteral("I"));
    db::lockRows(db, QStringLiteral("SELECT ID_LOTEVALIDADE FROM CE_LOTEVALIDADE WHERE"
                                    " COD_EMP = ? AND LANC = ?"),
                 {m.empresa, m.lanc});
    if (const std::optional<QString> saidas = LotesComSaidas(db, m.empresa, m.lanc, 0))
        throw RecusaExclusao(*saidas, QStringLiteral("I"));
    if (!VerificaPedidosParciais(db, m.empresa, PedidosVinculadosMovimento(db, m.empresa, m.lanc)))
        throw RecusaExclusao(TextoPedidoParcialExclusao(), QStringLiteral("I"));
}

// ExcluiNFeEDINaoProcessada: the incoming NF-e rows of the document, with their unprocessed
// title, instalments and items.
void excluiNFeEDI(db::Database &db, int empresa, const QVariantMap &h)
{
    QString filtro = QStringLiteral(" WHERE COD_EMP = ? AND DOC = ? AND ORIGEM = ? AND"
                                    " COD_DIV = ? AND COD_FORN = ?");
    QVariantList p{empresa, inteiro(h, "DOC"), 3, inteiro(h, "COD_DIV"), inteiro(h, "COD_FORN")};
    if (!texto(h, "SERIE").isEmpty()) {
        filtro += QStringLiteral(" AND TRIM(SERIE) = ?");
        p << texto(h, "SERIE");
    }
    // The first row by number, taken here: an ORDER BY would lead the engine to the key's
    // order instead of the document's index.
    QSqlQuery q = db.exec(QStringLiteral("SELECT LANC, COD_FORN FROM CE_MOVIM_NPROC") + filtro, p);
    QList<QVariantMap> rows = linhas(q);
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return inteiro(a, "LANC") < inteiro(b, "LANC");
    });
    const int lancEdi = inteiro(rows.first(), "LANC");
    const int forn = inteiro(rows.first(), "COD_FORN");
    db.exec(QStringLiteral("DELETE FROM NF_TITULOS_NPROC WHERE COD_EMP = ? AND COD_DIV = ? AND"
                           " TITULO = ? AND COD_FORN = ?"),
            {empresa, inteiro(h, "COD_DIV"), lancEdi, forn});
    db.exec(QStringLiteral("DELETE FROM NF_PARCELAS_NPROC WHERE COD_EMPR = ? AND COD_TITULO = ?"
                           " AND COD_FORN = ?"),
            {empresa, lancEdi, forn});
    for (const QVariantMap &r : rows)
        db.exec(QStringLiteral("DELETE FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = ? AND LANC = ?"),
                {empresa, inteiro(r, "LANC")});
    db.exec(QStringLiteral("DELETE FROM CE_MOVIM_NPROC") + filtro, p);
}

QList<QVariantMap> itensGravados(db::Database &db, int empresa, int lanc)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT LANC, COD_PEDVDA, COD_FIL_PEDVDA FROM"
                                         " CE_MOVIM_ITEM WHERE COD_EMP = ? AND LANC = ? ORDER BY"
                                         " ITEM"),
                          {empresa, lanc});
    return linhas(q);
}

// The allowance statement: once per change of order in item order.
void excluiVerbas(db::Database &db, int empresa, const QVariantMap &h,
                  const QList<QVariantMap> &itens)
{
    int ultimo = 0;
    for (const QVariantMap &i : itens) {
        const int pedido = inteiro(i, "COD_PEDVDA");
        if (pedido <= 0 || pedido == ultimo)
            continue;
        payables::SP_ERP_EXCVBEXTRATO_MOVIM(
            db, {.PCOD_EMP = empresa,
                 .PCOD_FIL = i.value(QStringLiteral("COD_FIL_PEDVDA")).toInt(),
                 .PCOD_PED = pedido,
                 .PLANC = inteiro(i, "LANC"),
                 .PCOD_FILMOVTO = inteiro(h, "COD_DIV")});
        ultimo = pedido;
    }
}

// The stock of every item back through the save's stock table, by the CFOP's direction.
void estornaEstoque(db::Database &db, const MovimentoExclusao &m, const QVariantMap &h)
{
    QSqlQuery cfo = db.exec(QStringLiteral("SELECT EST, MOV_ESTOQUE FROM TCFO WHERE COD_EMP = ?"
                                           " AND COD_FISCAL = ?"),
                            {m.empresa, texto(h, "CFOP")});
    const bool achou = cfo.next();
    const QString est = achou ? cfo.value(0).toString().trimmed() : QString();
    const bool movEstoque = achou && cfo.value(1).toString().trimmed() == QLatin1String("S");
    cfo.finish();
    if (!movEstoque || (est != QLatin1String("E") && est != QLatin1String("S")))
        return;
    const bool entrada = est == QLatin1String("E");
    stock::EstornoEstoqueMovimento e;
    e.empresa = m.empresa;
    e.lanc = m.lanc;
    e.tipoMovto = entrada ? QStringLiteral("S") : QStringLiteral("E");
    e.historico = entrada ? QStringLiteral("Estorno de entrada de produto pelo lançamento ")
                          : QStringLiteral("Estorno de saída de produto pelo lançamento ");
    e.apelido = m.apelido;
    e.tabela = [&h](const QVariantMap &item) { return stock::TabelaEstoqueMovimento(h, item); };
    e.passo = [entrada](const stock::SaldoMovimento &s, const std::function<void()> &mover) {
        etapa(QStringLiteral("Erro na atualização de estoque Cód(%1) Msg.Original: ")
                  .arg(codigo(4 + s.posicao + (entrada ? 0 : 3))),
              mover);
    };
    stock::EstornaEstoqueMovimento(db, e);
}

// The writes, each a numbered step, after the header, titles, copy and batches were locked.
void excluiNaTransacao(db::Database &db, const MovimentoExclusao &m, db::Transaction &tx)
{
    const QVariantMap h = cabecalhoTravado(db, m);
    const MovimentoAlteracao a = dadosDoCabecalho(m, h);
    verificaSobTrava(db, m, a);
    const QList<QVariantMap> itens = itensGravados(db, m.empresa, m.lanc);
    etapa(QStringLiteral("Erro na exclusão do movimento integrado Cód(01) Msg.Original: "),
          [&] { ExcluiMovIntegrado(db, m.empresa, m.lanc); });
    etapa(QStringLiteral("Erro na exclusão do lançamento não processado - NFe EDI. Cód(02) "
                         "Msg.Original: "),
          [&] { excluiNFeEDI(db, m.empresa, h); });
    etapa(QStringLiteral("Erro na exclusão de dados do Extrato da Verba Cód(03) Msg.Original: "),
          [&] { excluiVerbas(db, m.empresa, h, itens); });
    estornaEstoque(db, m, h);
    if (a.flag != QLatin1String("C"))
        etapa(QStringLiteral("Erro na exclusão dos lançamentos do C.P Cód(11) Msg.Original: "),
              [&] { ExcluiTituloPagarMovimento(db, titulosDe(a)); });
    else
        etapa(QStringLiteral("Erro na exclusão dos lançamentos CR e Pedido de Venda Cód(10) "
                             "Msg.Original: "),
              [&] { ExcluiCreditoDevolucaoMovimento(db, titulosDe(a)); });
    // The remainder orders the movement generated stay.
    etapa(QStringLiteral("Erro na estorno do pedido de compra Cód(12) Msg.Original: "),
          [&] { EstornaVinculoCompras(db, m.empresa, m.lanc); });
    etapa(QStringLiteral("Erro na exclusão do lançamento Cód(13) Msg.Original: "), [&] {
        if (!stock::ExcluiRegistrosMovimento(db, m.empresa, m.lanc))
            throw RecusaExclusao(QStringLiteral("Lançamento alterado por outro usuário"),
                                 QStringLiteral("I"));
    });
    etapa(QStringLiteral("Erro na exclusão de lote validade Cód(14) Msg.Original: "),
          [&] { EstornaLotesValidade(db, m.empresa, m.lanc, 0); });
    etapa(QStringLiteral("Erro ao armazenar informações COMMIT no banco de dados cod(46) "
                         "Mensagem Original : "),
          [&] { tx.commit(); });
}

} // namespace

std::optional<RecusaAlteracao> VerificaExclusaoMovimento(db::Database &db,
                                                         const MovimentoAlteracao &m)
{
    if (m.data.isValid() &&
        stock::PeriodoFechadoCustoMedio(db, m.empresa, m.filial, m.data.year(), m.data.month()))
        return RecusaAlteracao{m.apelido + QStringLiteral(", período do lançamento com status "
                                                          "FECHADO!\rExclusão não permitida."),
                               QStringLiteral("E"), QStringLiteral("dbeData")};
    if (m.modelo.trimmed() == QLatin1String("PE"))
        return RecusaAlteracao{QStringLiteral("Lançamento foi gerado pela rotina de Pronta "
                                              "Entrega, impossível excluir!"),
                               QStringLiteral("I"), QString()};
    if (std::optional<RecusaAlteracao> r = recusaTitulos(db, m))
        return r;
    if (!VerificaPedidosParciais(db, m.empresa, PedidosVinculadosMovimento(db, m.empresa, m.lanc)))
        return RecusaAlteracao{TextoPedidoParcialExclusao(), QStringLiteral("I"), QString()};
    return std::nullopt;
}

QString TextoMovimentoIntegrado()
{
    return QStringLiteral("Este movimento já foi integrado e não pode ser excluído!");
}

ResultadoExclusaoMovimento ExcluiMovimentoEntrada(db::Database &db, const MovimentoExclusao &m)
{
    ResultadoExclusaoMovimento r;
    try {
        std::optional<db::Transaction> tx;
        etapa(QStringLiteral("Erro na inicialização da transação da entrada cod(00) "
                             "Msg.Original: "),
              [&] { tx.emplace(db); });
        excluiNaTransacao(db, m, *tx);
        r.excluido = true;
    } catch (const RecusaExclusao &e) {
        r.mensagem = e.message();
        r.tipo = e.tipo;
    } catch (const std::exception &e) {
        // The transaction has rolled back; the log is the save's.
        r.mensagem = errorMessage(e);
        r.tipo = QStringLiteral("E");
        r.arquivoLog = GravaLogEntradaEstoque(r.mensagem, QString::number(m.lanc), m.nomeUsuario);
    }
    return r;
}

} // namespace tarvo::receipt
