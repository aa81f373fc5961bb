#include "salesforce/capture/pedido_reenviado.h"

#include "framework/app/email_usuario.h"
#include "framework/app/step_log.h"
#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "invoicing/nota_digitada.h"
#include "sales/estorno_pedido.h"
#include "salesforce/capture/pronta_entrega.h"
#include "stock/stock_rules.h"

#include <algorithm>

namespace tarvo::salesforce {

namespace {

using namespace Qt::StringLiterals;

// One earlier part of the re-sent order, as the posting wrote it.
struct ParteAnterior {
    int pedido = 0;
    int filial = 0;
    QString situacao;
    int nf = 0;
    QString serie;
    int filialNf = 0;
    // The invoice the handheld issued for the part (its entry, number, series and branch).
    int lanc = 0;
    int nfLanc = 0;
    QString serieLanc;
    int filialLanc = 0;

    bool temNota() const { return lanc > 0; }
    QString tipo() const { return temNota() ? u"NF"_s : u"PD"_s; }
    // An invoice without its number left the title under the order's.
    int documento() const { return temNota() && nfLanc > 0 ? nfLanc : pedido; }
    // The order's own title is written with series "0".
    QString serieDocumento() const { return temNota() ? serieLanc : u"0"_s; }
    int filialDocumento() const { return temNota() ? filialLanc : filial; }
};

// The part's invoice by the order's link to it, else (rows of an older version) by the number
// the order keeps.
void leNotaDaParte(db::Database &db, int empresa, ParteAnterior &parte)
{
    int lanc = sales::LancamentoFiscalPedido(db, empresa, parte.pedido).value_or(0);
    if (lanc == 0 && parte.nf > 0)
        lanc = invoicing::CodLancDaNota(db, empresa, parte.filialNf > 0 ? parte.filialNf : parte.filial,
                                        parte.nf, parte.serie);
    if (lanc == 0)
        return;
    QSqlQuery q = db.exec(u"SELECT COD_DIV, NF, SERIE FROM NF_LANC WHERE COD_EMP = ? AND COD_LANC = ?"_s,
                          {empresa, lanc});
    if (!q.next())
        return;
    parte.lanc = lanc;
    parte.filialLanc = q.value(0).toInt();
    parte.nfLanc = q.value(1).toInt();
    parte.serieLanc = q.value(2).toString().trimmed();
}

QList<ParteAnterior> travaPartesAnteriores(db::Database &db, const PedidoReenviado &p)
{
    // The handheld first (the posting holds it already): a second workstation posting the same
    // file waits here and then finds the copy this one posts, instead of missing it.
    db::lockRows(db, u"SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                 {p.empresa, p.idPda});
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_PED, COD_DIV, SITUACAO, NF, SERIE, COD_FIL_NF"
                               " FROM PV_PEDIDO WHERE COD_EMP = ? AND ID_PDA = ?"
                               " AND COD_PEDIDO_PDA = ?"_s,
                               {p.empresa, p.idPda, p.codPedidoPda});
    QList<ParteAnterior> partes;
    while (q.next())
        partes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                       q.value(3).toInt(), q.value(4).toString().trimmed(), q.value(5).toInt()});
    // In order here: an ORDER BY would let SQLite walk the company's orders in key order.
    std::sort(partes.begin(), partes.end(),
              [](const ParteAnterior &a, const ParteAnterior &b) { return a.pedido < b.pedido; });
    for (ParteAnterior &parte : partes)
        leNotaDaParte(db, p.empresa, parte);
    return partes;
}

QString chaveTitulo()
{
    return u" WHERE COD_EMP = ? AND TITULO = ? AND TIPO = ? AND COD_DIV = ? AND SERIE = ?"_s;
}

QVariantList valoresChaveTitulo(int empresa, const ParteAnterior &parte)
{
    return {empresa, parte.documento(), parte.tipo(), parte.filialDocumento(),
            parte.serieDocumento()};
}

struct EstadoParcelas {
    bool paga = false;
    int boleto = 0;
};

// Locked: a settlement or a boleto on another desk either committed already or waits.
EstadoParcelas travaParcelas(db::Database &db, int empresa, const ParteAnterior &parte)
{
    QSqlQuery q = db::lockRows(db,
                               u"SELECT DT_PAGTO, VR_PAGO, BOLID FROM CR_PARCELAS"_s +
                                   chaveTitulo() + u" ORDER BY PARCELA"_s,
                               valoresChaveTitulo(empresa, parte));
    EstadoParcelas e;
    while (q.next()) {
        if (!q.value(0).isNull() && !q.value(1).isNull())
            e.paga = true;
        if (e.boleto == 0 && q.value(2).toInt() > 0)
            e.boleto = q.value(2).toInt();
    }
    return e;
}

QStringList blocoRecusa(const PedidoReenviado &p, const ParteAnterior &parte,
                        const QStringList &motivo, const QString &aposTipo = {})
{
    QStringList linhas{QString(),
                       u"**************************************** ATENÇÃO "
                       "**************************************"_s};
    linhas += motivo;
    linhas << u"PDA: %1 pedido: %2 gerou o titulo: %3 Tipo: %4"_s.arg(p.idPda)
                      .arg(p.codPedidoPda)
                      .arg(parte.documento())
                      .arg(parte.tipo()) +
                  aposTipo
           << QString(89, u'*') << u"Captura continua!"_s << QString();
    return linhas;
}

QString arquivoEntreAspas(const PedidoReenviado &p)
{
    return u"Arquivo \"%1\""_s.arg(p.arquivo);
}

// The refusal block of the first part that has moved on too far; empty when none has.
QStringList recusaDasPartes(db::Database &db, const PedidoReenviado &p,
                            const QList<ParteAnterior> &partes)
{
    for (const ParteAnterior &parte : partes) {
        if (parte.situacao == u"S"_s || parte.situacao == u"P"_s)
            return blocoRecusa(p, parte,
                               {u"Capturar ignorada."_s,
                                arquivoEntreAspas(p) + u" possui pedido para Separação/Processo!"_s});
        const EstadoParcelas e = travaParcelas(db, p.empresa, parte);
        if (e.paga)
            return blocoRecusa(p, parte, {arquivoEntreAspas(p) + u" possui parcela paga!"_s});
        if (e.boleto > 0)
            return blocoRecusa(p, parte, {arquivoEntreAspas(p) + u" possui boleto emitido!"_s},
                               u"Boleto: %1"_s.arg(e.boleto));
    }
    return {};
}

struct ItemDevolvido {
    int produto = 0;
    int filialEstoque = 0;
    QString unidade;
    double quantidade = 0;
};

QList<ItemDevolvido> itensDaParte(db::Database &db, int empresa, const ParteAnterior &parte)
{
    QSqlQuery q = db.exec(u"SELECT COD_PROD, COD_FIL_EST_FISICO, UNID, QTD FROM PV_PED_ITEM"
                          " WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ITEM"_s,
                          {empresa, parte.pedido});
    QList<ItemDevolvido> itens;
    while (q.next()) {
        const int filial = q.value(1).isNull() ? parte.filial : q.value(1).toInt();
        itens.append({q.value(0).toString().trimmed().toInt(), filial, q.value(2).toString(),
                      q.value(3).toDouble()});
    }
    return itens;
}

void devolveEstoque(db::Database &db, const PedidoReenviado &p, const ParteAnterior &parte,
                    const QList<ItemDevolvido> &itens)
{
    const QString historico =
        HistoricoEstornoProntaEntrega(parte.nfLanc, parte.pedido, parte.filialDocumento());
    for (const ItemDevolvido &i : itens)
        AtualizaEstoqueProduto(db, {.PCOD_EMP = p.empresa,
                                    .PCOD_FIL = i.filialEstoque,
                                    .PCOD_PROD = i.produto,
                                    .PUNID = i.unidade,
                                    .PTIPO_MOVTO = u"E"_s,
                                    .PQTD_MOVTO = i.quantidade,
                                    .PHISTORICO = historico,
                                    .PUSUARIO = p.usuario,
                                    .PTIPO_BAIXA = parte.temNota() ? u"2"_s : u"0"_s});
}

void desfazParte(db::Database &db, const PedidoReenviado &p, const ParteAnterior &parte,
                 const QList<ItemDevolvido> &itens)
{
    const QVariantList chave = valoresChaveTitulo(p.empresa, parte);
    db.exec(u"DELETE FROM CR_PARCELAS"_s + chaveTitulo(), chave);
    db.exec(u"DELETE FROM CR_TITULO"_s + chaveTitulo(), chave);
    devolveEstoque(db, p, parte, itens);
    if (parte.temNota())
        invoicing::RemoveLinhasNotaDigitada(db, p.empresa, parte.filialLanc, parte.lanc);
    ExcluiPedidoCapturado(db, p.empresa, parte.pedido);
}

void desfazPartes(db::Database &db, const PedidoReenviado &p, const QList<ParteAnterior> &partes,
                  ResultadoPedidoReenviado &r)
{
    QList<QList<ItemDevolvido>> itens;
    QList<int> produtos;
    for (const ParteAnterior &parte : partes) {
        itens.append(itensDaParte(db, p.empresa, parte));
        for (const ItemDevolvido &i : itens.last())
            produtos << i.produto;
    }
    // Every product of every part, in code order, before the first movement.
    stock::lockStockRows(db, p.empresa, produtos);
    for (qsizetype i = 0; i < partes.size(); ++i) {
        desfazParte(db, p, partes.at(i), itens.at(i));
        r.pedidosDesfeitos << partes.at(i).pedido;
    }
}

} // namespace

void ExcluiPedidoCapturado(db::Database &db, int empresa, int pedido)
{
    static const char *const filhos[] = {
        "PV_PED_ITEM_IMPOSTO",  "PV_PED_ITEM_LOTE_MED", "PV_PED_ITEM_LOTVAL",
        "PV_PED_ITEM_VOLUMES",  "PV_PED_KIT_ITEM",      "PV_PED_KIT",
        "PV_PED_DESCTO",        "PV_PEDIDO_PARCELAS",   "PV_PEDIDO_ENDERECO",
        "PV_PEDIDO_STATUS_PED", "PV_PED_ITEM",          "PV_PEDIDO",
    };
    db::Transaction tx(db);
    for (const char *tabela : filhos)
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_PED = ?"_s.arg(QLatin1String(tabela)),
                {empresa, pedido});
    tx.commit();
}

ResultadoPedidoReenviado SubstituiPedidoReenviado(db::Database &db, const PedidoReenviado &p)
{
    ResultadoPedidoReenviado r;
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        const QList<ParteAnterior> partes = travaPartesAnteriores(db, p);
        r.linhasLog = recusaDasPartes(db, p, partes);
        r.recusado = !r.linhasLog.isEmpty();
        if (!r.recusado)
            desfazPartes(db, p, partes, r);
        tx.commit();
    });
    return r;
}

} // namespace tarvo::salesforce
namespace tarvo::salesforce {

namespace {

using namespace Qt::StringLiterals;

// A value as the logs and the warning show it: a date without its time when it has none,
// numbers with a decimal comma, texts trimmed.
QString textoValor(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime d = v.toDateTime();
        return d.time() == QTime(0, 0) ? d.toString(u"dd/MM/yyyy"_s)
                                       : d.toString(u"dd/MM/yyyy HH:mm:ss"_s);
    }
    if (v.typeId() == QMetaType::Double)
        return shortestDecimalText(v.toDouble()).replace(u'.', u',');
    return v.toString().trimmed();
}

// A date column, whichever way the engine hands it over (SQLite: as its ISO text).
QString textoData(const QVariant &v)
{
    return v.isNull() ? QString() : textoValor(db::toDateTime(v));
}

QStringList cabecalhoLogExclusao(const LogExclusao &log, const QDateTime &quando)
{
    const auto valor = [&](const char *coluna) {
        return textoValor(log.linhas.value(0, QLatin1String(coluna)));
    };
    const auto data = [&](const char *coluna) {
        return textoData(log.linhas.value(0, QLatin1String(coluna)));
    };
    return {app::LinhaAsteriscosLog(),
            app::LinhaVersaoLog(),
            u"ID PDA                    : "_s +
                QString::number(log.linhas.value(0, u"ID_PDA"_s).toString().trimmed().toInt()),
            u"USUÁRIO DELECAO           : "_s + log.usuario,
            u"DATA/HORA DELECAO         : "_s + quando.toString(u"dd/MM/yyyy HH:mm:ss"_s),
            app::LinhaAsteriscosLog(),
            u"COD PED INTERNO           : "_s + QString::number(log.codPedidoCaptura),
            u"COD DO CLIENTE            : "_s + QString::number(log.clienteCaptura),
            u"VALOR DO PEDIDO           : "_s + valor("VR_PEDIDO"),
            u"DT CAD PD NO PDA          : "_s + data("DT_CADASTRO_PDA"),
            u"DT SINC PD NO PDA         : "_s + data("DT_SINCRONIZACAO_PDA"),
            app::LinhaAsteriscosLog()};
}

} // namespace

QString GravaLogExclusao(const LogExclusao &log)
{
    const QDateTime quando = log.quando.isValid() ? log.quando : QDateTime::currentDateTime();
    const QString ajuste = u"ORIGEM_ARQUIVO"_s;
    if (PastaGravada(log.origemArquivo, ajuste).isEmpty())
        throw Error(u"Não foi possível criar a pasta de log \"LogsDel\": %1 não informada."_s.arg(
            ajuste));
    QStringList linhas = cabecalhoLogExclusao(log, quando);
    for (qsizetype i = 0; i < log.linhas.size(); ++i)
        linhas << u"ITEM          : "_s + textoValor(log.linhas.value(i, u"ITEM"_s))
               << u"PRODUTO       : "_s + textoValor(log.linhas.value(i, u"COD_PROD"_s))
               << u"QTD           : "_s + textoValor(log.linhas.value(i, u"QTD"_s))
               << u"VALOR DO ITEM : "_s + textoValor(log.linhas.value(i, u"VR_TOTAL"_s))
               << app::LinhaAsteriscosLog();
    return app::GravaLogExecucao(CaminhoPastaGravada(log.origemArquivo, u"LogsDel"_s, ajuste),
                                 u"Log_Del"_s, linhas, quando);
}

db::RowSet PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES(db::Database &db,
                                                const PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES_Args &a)
{
    QSqlQuery novo = db.exec(u"SELECT VR_PEDIDO, DATA FROM PV_PEDIDO WHERE COD_EMP = ?"
                             " AND COD_PED = ?"_s,
                             {a.PCOD_EMP, a.PCOD_PED});
    if (!novo.next())
        return {};
    const QDate dia = novo.value(1).toDate();
    const QVariant inicio = QDateTime(dia, QTime(0, 0));
    const QVariant fim = QDateTime(dia.addDays(1), QTime(0, 0));
    // Same handheld or customer with the same value that day; or the same handheld order on
    // another day (a re-send the posting takes for a new order). Each by an index of its own:
    // the other days are a NOT of the day's range, which no date index serves, so the re-send
    // is looked up by its handheld even where the orders without one (most of a company's)
    // make the handheld index look as wide as the dates before and after the day.
    const QString colunas =
        u"SELECT P.ID_PDA AS PD_ID_PDA, D.MODELO AS PDA_MODELO,"
        " P.COD_PEDIDO_PDA AS PD_COD_PEDIDO_PDA, P.COD_PED AS PD_COD_PED,"
        " P.COD_CLI AS PD_COD_CLI, C.NOME_FANTASIA AS CLI_NOME_FANTASIA,"
        " C.RAZAO_SOCIAL AS CLI_RAZAO_SOCIAL, P.VR_PEDIDO AS PD_VR_PEDIDO,"
        " P.SITUACAO AS PD_SITUACAO, P.DATA AS PD_DATA, P.DT_CADASTRO_PDA AS PD_DT_CADASTRO_PDA,"
        " P.DT_SINCRONIZACAO_PDA AS PD_DT_SINCRONIZACAO_PDA,"
        " P.DT_CAPTURA_PDA AS PD_DT_CAPTURA_PDA"
        " FROM PV_PEDIDO P"
        " LEFT JOIN PDAS_PDA D ON D.COD_EMP = P.COD_EMP AND D.ID_PDA = P.ID_PDA"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " WHERE P.COD_EMP = ? AND P.COD_PED <> ? AND "_s;
    const QString mesmoDia = u" AND P.VR_PEDIDO = ? AND P.DATA >= ? AND P.DATA < ?"_s;
    QSqlQuery q = db.exec(
        colunas + u"P.COD_CLI = ?"_s + mesmoDia + u" UNION "_s + colunas + u"P.ID_PDA = ?"_s +
            mesmoDia + u" UNION "_s + colunas +
            u"P.ID_PDA = ? AND P.COD_PEDIDO_PDA = ? AND NOT (P.DATA >= ? AND P.DATA < ?)"_s,
        {a.PCOD_EMP, a.PCOD_PED, a.PCOD_CLI, novo.value(0), inicio, fim,
         a.PCOD_EMP, a.PCOD_PED, a.PID_PDA, novo.value(0), inicio, fim,
         a.PCOD_EMP, a.PCOD_PED, a.PID_PDA, a.PCOD_PEDIDO_PDA, inicio, fim});
    db::RowSet r = db::RowSet::fromQuery(q);
    // Sorted here: an ORDER BY would let SQLite walk the company's orders in key order.
    const qsizetype pedido = r.requireColumn(u"PD_COD_PED"_s);
    std::sort(r.rows.begin(), r.rows.end(), [&](const QVariantList &x, const QVariantList &y) {
        return x.at(pedido).toInt() < y.at(pedido).toInt();
    });
    return r;
}

QString EnviaEmailAviso(db::Database &db, const UsuarioCaptura &quem, const QString &corpo,
                        const QString &assunto, const QString &destinatarios,
                        const EmailOptions &opcoes)
{
    // No lock may wait on a mail server.
    if (db.inTransaction())
        throw Error(u"O aviso por e-mail não pode ser enviado com uma transação aberta."_s);
    const app::ContaEmailUsuario conta = app::LeContaEmailUsuario(db, quem.empresa, quem.usuario);
    const QString fantasia =
        db.scalar(u"SELECT FANTASIA FROM TEMPRESA WHERE COD_EMP = ?"_s, {quem.empresa})
            .toString()
            .trimmed();
    app::EmailDoUsuario email;
    email.remetente = fantasia;
    email.assunto = assunto;
    email.corpo = corpo;
    email.destinatarios = destinatarios;
    email.timeoutMs = 10000;
    email.prioridadeAlta = true;
    QString erro;
    try {
        app::EnviaEmailDoUsuario(db, quem.empresa, quem.usuario, conta, email, erro, opcoes);
    } catch (const Error &e) {
        erro = e.message();
    }
    return erro;
}

QString CorpoAvisoDuplicidade(int novoPedido, const db::RowSet &d, int tipoExibicao)
{
    const QString fim = u"\r"_s;
    const QString asteriscos = app::LinhaAsteriscosLog();
    QString corpo = u"Verificar possível duplicidade do pedido %1: "_s.arg(novoPedido) + fim +
                    asteriscos + fim + fim;
    for (qsizetype i = 0; i < d.size(); ++i) {
        const auto v = [&](const char *coluna) {
            return textoValor(d.value(i, QLatin1String(coluna)));
        };
        const auto dt = [&](const char *coluna) {
            return textoData(d.value(i, QLatin1String(coluna)));
        };
        corpo += u"PDA: "_s + v("PD_ID_PDA") + u" - "_s + v("PDA_MODELO") + fim;
        corpo += u"Pedido PDA: "_s + v("PD_COD_PEDIDO_PDA") + u" - Pedido ERP: "_s +
                 v("PD_COD_PED") + fim;
        corpo += u"Cliente: "_s + v("PD_COD_CLI") + u" - "_s;
        // Only the two known preferences name the customer and end the line.
        if (tipoExibicao == 0)
            corpo += v("CLI_NOME_FANTASIA") + u" "_s + fim;
        else if (tipoExibicao == 1)
            corpo += v("CLI_RAZAO_SOCIAL") + u" "_s + fim;
        corpo += u"Valor: "_s + v("PD_VR_PEDIDO") + u" - Situação: "_s + v("PD_SITUACAO") +
                 u" "_s + fim;
        corpo += u"Data: "_s + dt("PD_DATA") + u" - Dt. Cadastro PDA: "_s +
                 dt("PD_DT_CADASTRO_PDA") + u" "_s + fim;
        corpo += u"Dt. Sincronização PDA: "_s + dt("PD_DT_SINCRONIZACAO_PDA") +
                 u" - Dt. Captura: "_s + dt("PD_DT_CAPTURA_PDA") + u" "_s + fim + fim;
        corpo += asteriscos + fim;
    }
    return corpo;
}

bool VerificaDuplicidadePedido(db::Database &db, const UsuarioCaptura &quem,
                               const VerificaDuplicidadeArgs &a, const EmailOptions &opcoes)
{
    const db::RowSet duplicidades =
        PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES(db, {.PCOD_EMP = quem.empresa,
                                                  .PID_PDA = a.idPda,
                                                  .PCOD_PEDIDO_PDA = a.codPedidoPda,
                                                  .PCOD_CLI = a.cliente,
                                                  .PCOD_PED = a.novoPedido});
    QSqlQuery u = db.exec(u"SELECT EMAIL_ENDERECO, TIPO_EXIBICAO FROM TUSUARIOS"
                          " WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {quem.empresa, quem.usuario});
    const QString endereco = u.next() ? u.value(0).toString().trimmed() : QString();
    if (duplicidades.isEmpty() || endereco.isEmpty())
        return false;
    const QString corpo = CorpoAvisoDuplicidade(a.novoPedido, duplicidades, u.value(1).toInt());
    // A failed warning never fails the posting that is already committed.
    return EnviaEmailAviso(db, quem, corpo,
                           u"AVISO - Possível duplicidade no pedido %1"_s.arg(a.novoPedido),
                           endereco, opcoes)
        .isEmpty();
}

} // namespace tarvo::salesforce
