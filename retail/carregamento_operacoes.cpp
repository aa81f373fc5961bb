/*
 * Opens, recharges, carries over and cancels the van loads of PE_CARREGAMENTO. Recharge and
 * cancellation run as jobs through executa, which turns a Falha, a stop or another standard
 * exception into a ResultadoEfetivacao. Their work is one transaction under runWithRetries: the
 * load is claimed by its status, the stock rows are locked, the documents are made or undone, and
 * the commit comes last, so an exception on the way leaves nothing half done. The body of a
 * retried transaction may run more than once, so what it fills is reset inside it or set after the
 * commit.
 */
#include "retail/carregamento_operacoes.h"

#include "framework/app/job_runner.h"
#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/dialect.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "retail/reserva_carregamento.h"
#include "sales/senhas_liberacao.h"
#include "stock/estorno_movimento.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <algorithm>
#include <exception>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// A failed step, thrown out of the transaction so that it rolls back.
struct Falha {
    // The index, from 0, of the step in the list given by PassosRecarga or PassosCancelamento;
    // executa hands it on in passosFalhos.
    int passo = 0;
    QString texto;
};

// Being noreturn, it can close a branch on its own: code after the call may rely on the tested
// condition.
[[noreturn]] void falha(int passo, const QString &texto)
{
    throw Falha{passo, texto};
}

// Runs one step; a database failure (other than a lost race) fails line `passo` with `texto`.
template <class Step> auto passo(int indice, const QString &texto, Step &&step)
{
    // The step's own result is passed through, which lets documentos and the invoice check return
    // their values from inside a step.
    try {
        return step();
    } catch (const Falha &) {
        // A failure raised inside the step keeps its own index and text instead of being wrapped a
        // second time.
        throw;
    } catch (const std::exception &e) {
        // A transient conflict leaves unchanged, so that runWithRetries can still recognise it and
        // run the transaction again. Wrapped as a Falha it would end the operation.
        if (db::isTransientConflict(e))
            throw;
        throw Falha{indice, texto + u"\rMsg.Original: "_s + db::originalMessage(e)};
    }
}

// The zeros and the empty CFOP stand for "not configured"; leParametros refuses them.
struct Parametros {
    int filialCD = 0;
    int cliente = 0;
    int fornecedor = 0;
    int tipoMovto = 0;
    QString cfop;
};

// A missing row and a NULL column both end as 0 or empty text, so the single test below covers an
// absent configuration and an incomplete one. It stops the recharge at step 0, before a document
// is created.
Parametros leParametros(db::Database &db, int empresa)
{
    QSqlQuery p = db.exec(u"SELECT COD_DIV_CD, CLIENTE_EMB, FORNECEDOR_EMB, TIPO_MOVTO_EMB, "
                          "CFOP_ENTRADA_EMB FROM PE_PARAMETROS WHERE COD_EMP = ?"_s,
                          {empresa});
    Parametros r;
    if (p.next()) {
        r.filialCD = p.value(0).toInt();
        r.cliente = p.value(1).toInt();
        r.fornecedor = p.value(2).toInt();
        r.tipoMovto = p.value(3).toInt();
        r.cfop = p.value(4).toString().trimmed();
    }
    if (r.filialCD < 1 || r.cliente < 1 || r.fornecedor < 1 || r.tipoMovto < 1 || r.cfop.isEmpty())
        falha(0, u"Parâmetros da Pronta Entrega incompletos! Verifique os parâmetros de "
                 "embarque."_s);
    return r;
}

// Called ahead of the transaction, so the heading is logged once even when the work is retried.
// The left join still finds a load whose branch has no TDIVISAO row, and a load that is not found
// logs with branch and date blank.
void cabecalho(db::Database &db, jobs::JobControl &c, int empresa, int idCarregto)
{
    QSqlQuery q = db.exec(u"SELECT C.DATA, C.COD_DIV_PE, D.RAZAO_SOCIAL FROM PE_CARREGAMENTO C "
                          "LEFT JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV = "
                          "C.COD_DIV_PE WHERE C.ID_CARREGTO = ? AND C.COD_EMP = ?"_s,
                          {idCarregto, empresa});
    QString filial;
    QString dia;
    if (q.next()) {
        filial = u"00"_s + q.value(1).toString() + u" - "_s + q.value(2).toString().trimmed();
        dia = q.value(0).toDateTime().date().toString(u"dd/MM/yyyy"_s);
    }
    c.addLogLine(u"Carregamento nº %1, filial %2, data %3"_s.arg(idCarregto).arg(filial, dia));
}

// The failure's log lines and the message the clerk is shown.
void registraFalha(ResultadoEfetivacao &r, jobs::JobControl &c, const QString &operacao,
                   const QString &nome)
{
    // r.erro must be set by now: it goes to the log and also closes the message shown to the
    // clerk.
    c.addLogLine(QString());
    c.addLogLine(u"ATENÇÃO! Ocorreram erros durante %1!"_s.arg(operacao));
    c.addLogLine(r.erro);
    r.mensagem =
        nome +
        u", ATENÇÃO! Ocorreram erros durante %1. Salve esta mensagem e o log "
        "gerado e entre em contato com o suporte técnico!\rMsg.Original: "_s.arg(operacao) +
        r.erro;
}

// Runs the operation and reports how it ended. The callback gets the result to fill in its
// document codes, and concluido becomes true just when it returns without throwing.
template <class Run>
ResultadoEfetivacao executa(jobs::JobControl &c, const QString &operacao, const QString &nome,
                            Run &&run)
{
    ResultadoEfetivacao r;
    try {
        run(r);
        r.concluido = true;
    } catch (const Falha &f) {
        r.passosFalhos = {f.passo};
        r.erro = f.texto;
    } catch (const jobs::JobCancelled &) {
        // A stop is reported as cancelled, apart from errors. It carries no step of its own, so
        // the job's position is used, which inicia keeps equal to the index of the running step.
        r.cancelado = true;
        r.passosFalhos = {c.position()};
        r.erro = u"Operação cancelada pelo usuário."_s;
    } catch (const std::exception &e) {
        // An exception raised outside passo() has no step index either; the position names the
        // step that was under way.
        r.passosFalhos = {c.position()};
        r.erro = db::originalMessage(e);
    }
    if (!r.concluido)
        registraFalha(r, c, operacao, nome);
    return r;
}

// Begins a step. The stop request is tested first, while the transaction is still open, so a stop
// between steps also discards the steps already done.
void inicia(jobs::JobControl &c, const QStringList &passos, int indice, const QString &log)
{
    c.checkCancel();
    // advance() takes a difference, not a target. When a retry starts over at step 0 from position
    // 2, the value is -2 and the progress goes back.
    c.advance(indice - c.position());
    c.setStatus(passos.value(indice));
    c.addLogLine(log);
}

// The blank line separates the steps in the log.
void ok(jobs::JobControl &c, const QString &linha = u"OK!"_s)
{
    c.addLogLine(linha);
    c.addLogLine(QString());
}

} // namespace

// Today itself is accepted. An empty text means the date is valid.
QString ValidaDataNovoCarregamento(const QDate &escolhida, const QDate &hoje)
{
    if (!escolhida.isValid() || escolhida < hoje)
        return u"Data escolhida deve ser maior ou igual a data de hoje!"_s;
    return {};
}

AberturaCarregamento ValidarAbertura(db::Database &db, int empresa, int filialPE,
                                     const QString &usuario)
{
    AberturaCarregamento r;
    // The body may run again after a conflict, so the result is cleared first; otherwise a message
    // from the lost attempt could remain beside an accepted load.
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        // The branch's van row first: two workstations' "Novo" for one branch queue here, and
        // the second reads the loads only after the first committed its new one.
        QSqlQuery van = db::lockRows(db,
                                     u"SELECT COD_VEI FROM PE_VEICULOS_EMBARQUE WHERE COD_EMP = ? "
                                     "AND COD_DIV = ?"_s,
                                     {empresa, filialPE});
        // A branch without a row and one whose vehicle code is NULL or 0 are refused alike.
        // Returning before the commit leaves nothing written.
        if (!van.next() || van.value(0).toInt() < 1) {
            r.mensagem = u"Filial da Pronta Entrega sem veículo de embarque vinculado!"_s;
            return;
        }
        // Closes just the result set. The row lock belongs to the transaction and keeps the second
        // workstation waiting.
        van.finish();
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT ID_CARREGTO, STATUS FROM PE_CARREGAMENTO WHERE "
                                   "COD_EMP = ? AND COD_DIV_PE = ?"_s,
                                   {empresa, filialPE});
        bool emAndamento = false;
        while (q.next()) {
            const QString status = q.value(1).toString().trimmed();
            // Any status other than "C" or "F" counts as in progress, a blank one included. A load
            // created with status 'E' by the carry-over routine below therefore blocks a new
            // opening too.
            emAndamento = emAndamento || (status != u"C"_s && status != u"F"_s);
        }
        q.finish();
        if (emAndamento) {
            r.mensagem = u"Filial Pronta Entrega já possui um carregamento em andamento! Não é "
                         "possível criar outro!"_s;
            return;
        }
        // The server's clock is read once, so DATA and DATAHORA_CAD cannot fall on different days
        // when the opening happens around midnight.
        const QDateTime agora = db.serverDateTime();
        const int id = app::ProximoCodigo(db, u"ID_CARREGTO"_s, u"PE_CARREGAMENTO"_s);
        db.exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, DATA, STATUS, "
                "USUARIO_CAD, DATAHORA_CAD) VALUES (?, ?, ?, ?, 'A', ?, ?)"_s,
                {id, empresa, filialPE, QDateTime(agora.date(), QTime(0, 0)), usuario, agora});
        tx.commit();
        // Set after the commit, so a commit that throws never leaves a result claiming that the
        // load exists.
        r.aceito = true;
        r.idCarregto = id;
    });
    return r;
}

// With several parameter rows one 'S' is enough, since MAX places it above 'N'. No row, or just
// NULL, reads as empty text and does not block.
bool BloqueiaEstoqueNegativo(db::Database &db)
{
    return db.scalar(u"SELECT MAX(BLOQ_PED_ESTQ_ZER) FROM VD_PARAMETRO"_s).toString().trimmed() ==
           u"S"_s;
}

LiberacaoEstoqueNegativo DesbloqueiaEstoqueNegativo(db::Database &db,
                                                    sales::SenhasLiberacao &senhas,
                                                    const QString &digitada)
{
    LiberacaoEstoqueNegativo r;
    // When the company does not block negative stock, the release is given without a password and
    // Verifica is not called.
    if (!BloqueiaEstoqueNegativo(db)) {
        r.liberado = true;
        return r;
    }
    // A blank password is answered here and never reaches Verifica.
    if (digitada.trimmed().isEmpty()) {
        r.mensagem = u"Informe a senha"_s;
        return r;
    }
    // Just Concedida releases; the other two outcomes leave liberado at its default and differ in
    // the message.
    switch (senhas.Verifica(db, sales::SenhaLiberacao::EstoqueZerado, digitada,
                            u"Pronta Entrega - estoque negativo"_s)) {
    case app::ResultadoLiberacao::Concedida:
        r.liberado = true;
        break;
    case app::ResultadoLiberacao::Recusada:
        r.mensagem = u"Senha inválida"_s;
        break;
    case app::ResultadoLiberacao::Aguardando:
        r.mensagem = u"Aguarde alguns segundos antes de tentar novamente."_s;
        break;
    }
    return r;
}

// The position in this list is the step's identity: inicia, falha and passo use 0, 1 and 2 as
// literals in EfetivarRecarga. Inserting or moving an entry means changing those numbers as well.
QStringList PassosRecarga()
{
    return {u"Iniciando recarga"_s,
            u"Criando pedido de venda para recarga do CD para veículo de embarque"_s,
            u"Incluindo lançamento de entrada para recarga na filial da Pronta Entrega"_s};
}

// Same rule as above, with the literals 0 to 4 spread over the Cancelamento methods.
QStringList PassosCancelamento()
{
    return {u"Iniciando "_s, u"Excluindo lançamento de entrada"_s, u"Cancelando pedido de venda"_s,
            u"Limpando conferência de pedidos pré-venda não finalizados"_s, u"Concluindo"_s};
}

// Moves the recharged quantity from the distribution centre to the van's branch with two
// documents: a sales order on one side and a stock entry on the other. Both, the row linking them
// and the update of the previous quantities share one transaction, so an order cannot remain
// without its entry.
ResultadoEfetivacao EfetivarRecarga(db::Database &db, const RecargaCarregamento &r,
                                    jobs::JobControl &c)
{
    const QStringList passos = PassosRecarga();
    c.setMaximum(int(passos.size()));
    return executa(
        c, u"a recarga do carregamento"_s, r.usuario.nome, [&](ResultadoEfetivacao &res) {
            cabecalho(db, c, r.empresa, r.idCarregto);
            db::runWithRetries(db, [&] {
                db::Transaction tx(db);
                inicia(c, passos, 0, u"Iniciando recarga..."_s);
                // A recharge is admitted in status "T" alone. Otherwise the reservation's own
                // refusal text becomes the failure message, and nothing has been written yet.
                const CarregamentoReservado reservado =
                    ReservaCarregamento(db, r.empresa, r.idCarregto, {u"T"_s});
                if (!reservado)
                    falha(0, reservado.recusa);
                const Parametros p = leParametros(db, r.empresa);
                const QList<ProdutoCarregamento> produtos =
                    LeProdutosCarregamento(db, r.empresa, r.idCarregto, p.filialCD);
                // Read under the claim: a recharge another workstation committed meanwhile left
                // nothing to transfer.
                if (std::none_of(
                        produtos.begin(), produtos.end(),
                        [](const ProdutoCarregamento &x) { return x.quantidadeCoberta() > 0; }))
                    falha(0, u"Não existem produtos com quantidade de recarga para efetivação!"_s);
                // The codes of all products read are collected, those without a quantity to
                // recharge included, and their stock rows are locked before the first document
                // moves stock.
                QList<int> codigos;
                for (const ProdutoCarregamento &x : produtos)
                    codigos << x.COD_PROD;
                stock::lockStockRows(db, r.empresa, codigos);
                ok(c);
                // One server date serves both documents, so the order and the entry cannot be
                // dated on different days.
                const QDate data = db.serverDateTime().date();
                // The order fills its codes here and the entry adds its own; the link row below
                // needs both. Declared inside the retried body, it starts empty at each attempt.
                DocumentosCarregamento d;
                QString erro;
                inicia(c, passos, 1,
                       u"Criando pedido de venda do CD para veículo de embarque com quantidade da "
                       "recarga..."_s);
                // The generator reports a refusal by returning false with the reason in `erro`.
                // Throwing it as a Falha is what makes the transaction roll back; a plain return
                // would lose the step and the text.
                if (!GeraPedidoVendaProntaEntrega(db,
                                                  {.empresa = r.empresa,
                                                   .filial = p.filialCD,
                                                   .cliente = p.cliente,
                                                   .tipoMovto = p.tipoMovto,
                                                   .data = data,
                                                   .tipo = QString::fromLatin1(kTipoRecarga),
                                                   .usuario = r.usuario},
                                                  produtos, d, erro))
                    falha(1, erro);
                ok(c, u"OK! Pedido de venda para recarga gerado: %1"_s.arg(d.COD_PED));
                inicia(
                    c, passos, 2,
                    u"Incluindo lançamento de entrada na filial da Pronta Entrega com quantidade "
                    "da recarga..."_s);
                // The goods enter the branch of the claimed load, and the load's number serves as
                // the entry's document number. A failure at this point also undoes the order just
                // generated.
                if (!GeraLancamentoEntradaProntaEntrega(db,
                                                        {.empresa = r.empresa,
                                                         .filial = reservado.filial,
                                                         .fornecedor = p.fornecedor,
                                                         .documento = r.idCarregto,
                                                         .data = data,
                                                         .cfop = p.cfop,
                                                         .tipo = QString::fromLatin1(kTipoRecarga),
                                                         .usuario = r.usuario},
                                                        produtos, d, erro))
                    falha(2, erro);
                ok(c, u"OK! Lançamento de entrada com quantidade da recarga gerado: %1"_s.arg(
                          d.COD_LANC_MOVIM));
                // This row is how the cancellation finds the documents: Cancelamento::documentos
                // reads PE_CARREGTO_RECARGA_DOCTOS. Without it a later cancellation would leave
                // this order and this entry standing.
                passo(2,
                      u"ERRO ao atualizar dados do pedido e lançamento de entrada na recarga do "
                      "carregamento!"_s,
                      [&] {
                          db.exec(
                              u"INSERT INTO PE_CARREGTO_RECARGA_DOCTOS (COD_EMP, ID_CARREGTO, "
                              "COD_PED, COD_DIV_PED, COD_LANC_MOVIM, COD_DIV_LANC_MOVIM) VALUES "
                              "(?, ?, ?, ?, ?, ?)"_s,
                              {r.empresa, r.idCarregto, d.COD_PED, d.COD_DIV_PED, d.COD_LANC_MOVIM,
                               d.COD_DIV_LANC_MOVIM});
                      });
                // Brings the previous quantity level with the current one. Without it the next
                // recharge would find the same difference again and transfer the goods twice.
                passo(2,
                      u"ERRO ao atualizar quantidade anterior com a quantidade atual - RECARGA!"_s,
                      [&] { AtualizarQtdCarregadaAnterior(db, r.idCarregto); });
                tx.commit();
                // The codes reach the caller after the commit, so a result never names documents
                // that were rolled back.
                res.codPed = d.COD_PED;
                res.codLancMovim = d.COD_LANC_MOVIM;
            });
            // Completes the progress: from position 2 of 3 steps this advances by 1.
            c.advance(int(passos.size()) - c.position());
            c.addLogLine(QString());
            c.addLogLine(u"Recarga concluída!"_s);
        });
}

// Creates the follow-on load from what a returned load still has in the vehicle. It may be called
// again for the same load and then gives back the number created the first time. There is no retry
// here, so a transient conflict reaches the caller as an exception.
PRC_ERP_PE_GERA_NOVO_CARREGAMENTO_Result PRC_ERP_PE_GERA_NOVO_CARREGAMENTO(db::Database &db,
                                                                           int PID_CARREGTO,
                                                                           const QDate &PDATA,
                                                                           const QString &usuario)
{
    db::Transaction tx(db);
    // Locking the original load makes two simultaneous calls queue; the second then finds the new
    // load in the search below instead of creating another.
    QSqlQuery c = db::lockRows(db,
                               u"SELECT COD_EMP, COD_DIV_PE FROM PE_CARREGAMENTO WHERE "
                               "ID_CARREGTO = ?"_s,
                               {PID_CARREGTO});
    PRC_ERP_PE_GERA_NOVO_CARREGAMENTO_Result r;
    if (!c.next())
        return r;
    const int empresa = c.value(0).toInt();
    const int filial = c.value(1).toInt();
    c.finish();
    const QVariant existente = db.scalar(u"SELECT MIN(ID_CARREGTO) FROM PE_CARREGAMENTO WHERE "
                                         "ID_CARREGTO_ORIGINAL = ?"_s,
                                         {PID_CARREGTO});
    // MIN without matching rows still returns one row, holding NULL, so the null test and not the
    // presence of a row tells whether a follow-on load exists.
    if (!existente.isNull()) {
        r.PID_CARREGTO_NOVO = existente.toInt();
        tx.commit();
        return r;
    }
    const int noVeiculo = db.scalar(u"SELECT COUNT(*) FROM PE_CARREGTO_CONF_PRODUTOS WHERE "
                                    "ID_CARREGTO = ? AND TIPO_ER = 'R' AND "
                                    "COALESCE(QTD_VEICULO, 0) > 0"_s,
                                    {PID_CARREGTO})
                              .toInt();
    // With nothing left in the vehicle no load is created, and the result keeps its default value.
    if (noVeiculo == 0) {
        tx.commit();
        return r;
    }
    const int id = app::ProximoCodigo(db, u"ID_CARREGTO"_s, u"PE_CARREGAMENTO"_s);
    // ID_CARREGTO_ORIGINAL is what the search above looks for, so this column is what prevents a
    // second follow-on load.
    db.exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, DATA, STATUS, "
            "ID_CARREGTO_ORIGINAL, USUARIO_CAD, DATAHORA_CAD) VALUES (?, ?, ?, ?, 'E', ?, ?, ?)"_s,
            {id, empresa, filial, QDateTime(PDATA, QTime(0, 0)), PID_CARREGTO, usuario,
             db.serverDateTime()});
    // The return lines ('R') become lines of type 'E' in the new load. With 7 units in the
    // vehicle, QTD, QTD_CARREG_ANT, QTD_CARREG_ORIG and QTD_ORIGEM all start at 7, so current and
    // previous quantities begin level.
    db.exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, UNID, QTD, "
            "QTD_CARREG_ANT, QTD_CARREG_ORIG, QTD_ORIGEM) SELECT ?, COD_PROD, 'E', UNID, "
            "QTD_VEICULO, QTD_VEICULO, QTD_VEICULO, QTD_VEICULO FROM PE_CARREGTO_CONF_PRODUTOS "
            "WHERE ID_CARREGTO = ? AND TIPO_ER = 'R' AND COALESCE(QTD_VEICULO, 0) > 0"_s,
            {id, PID_CARREGTO});
    tx.commit();
    r.PID_CARREGTO_NOVO = id;
    return r;
}

// An invoice blocks the cancellation when its FLAG is 'I' and it has a protocol number; one
// without a protocol does not. An empty text means nothing blocks.
QString VerificarNFeEmbarque(db::Database &db, int empresa, int idCarregto)
{
    QSqlQuery q =
        db.exec(u"SELECT N.NF FROM PE_CARREGTO_NFE P JOIN NF_LANC N ON N.COD_EMP = "
                "P.COD_EMP AND N.COD_LANC = P.COD_LANC WHERE P.COD_EMP = ? AND "
                "P.ID_CARREGTO = ? AND N.FLAG = 'I' AND COALESCE(TRIM(N.NFE_PROTOCOLO_NFE), "
                "'') <> '' ORDER BY N.NF"_s,
                {empresa, idCarregto});
    // Just the lowest invoice number is named. With two such invoices, the second shows up at the
    // next attempt, after the first has been dealt with.
    if (!q.next())
        return {};
    return u"Carregamento está vinculado a NF %1 que deve ser cancelada  no SEFAZ para que o "
           "cancelamento do carregamento possa ser realizado!"_s.arg(q.value(0).toString());
}

namespace {

// A distribution centre's order and a van branch's entry of the load (its loading's or one
// recharge's).
struct DocumentoCarregamento {
    // Zero stands for "no such document", which is also what a NULL column becomes; executa tests
    // for codes above 0 before undoing one.
    int codPed = 0;
    int codLanc = 0;
};

// One cancellation, from claim to commit. executa opens the transaction, and the other methods
// rely on being called inside it and report a refusal by throwing Falha. The object holds
// references, so the database, the request and the job control must outlive it.
class Cancelamento {
public:
    Cancelamento(db::Database &db, const CancelamentoCarregamento &c, jobs::JobControl &control)
        : db_(db), c_(c), control_(control)
    {
    }

    void executa();

private:
    void admite();
    QList<DocumentoCarregamento> documentos();
    void bloqueiaEstoque(const QList<DocumentoCarregamento> &docs);
    void estornaEntrada(int lanc);
    void cancelaPedido(int pedido);
    void limpaConferencia();

    db::Database &db_;
    const CancelamentoCarregamento &c_;
    jobs::JobControl &control_;
    const QStringList passos_ = PassosCancelamento();
};

// Claims the load when its status is A, E, N or T. When refused, the status the reservation
// returned chooses the message: cancelled, finished or closing. What remains ends with the
// reservation's own text.
void Cancelamento::admite()
{
    const CarregamentoReservado reservado =
        ReservaCarregamento(db_, c_.empresa, c_.idCarregto, {u"A"_s, u"E"_s, u"N"_s, u"T"_s});
    if (reservado)
        return;
    const int n = c_.idCarregto;
    if (reservado.status == u"C"_s)
        falha(0, u"Carregamento nº %1 já está cancelado! Impossível continuar!"_s.arg(n));
    if (reservado.status == u"F"_s)
        falha(0, u"Carregamento nº %1 está finalizado! Impossível continuar!"_s.arg(n));
    // A closing begun has moved the returned goods; its reversal is the closing's own.
    if (reservado.status == u"R"_s || reservado.status == u"P"_s)
        falha(0, u"Carregamento nº %1 já está em encerramento! Impossível cancelar!"_s.arg(n));
    falha(0, reservado.recusa);
}

// Joins the documents of the original loading with those of the recharges, so a load recharged
// twice can yield three pairs. The rows are copied into a list because the later steps go through
// them more than once.
QList<DocumentoCarregamento> Cancelamento::documentos()
{
    return passo(
        0, u"ERRO ao pesquisar existência de documentos relacionados ao carregamento!"_s, [&] {
            QList<DocumentoCarregamento> docs;
            QSqlQuery q =
                db_.exec(u"SELECT COD_PED, COD_LANC_MOVIM FROM PE_CARREGTO_DOCTOS WHERE "
                         "COD_EMP = ? AND ID_CARREGTO = ? AND TIPO_ER = 'E' UNION ALL "
                         "SELECT COD_PED, COD_LANC_MOVIM FROM PE_CARREGTO_RECARGA_DOCTOS WHERE "
                         "COD_EMP = ? AND ID_CARREGTO = ?"_s,
                         {c_.empresa, c_.idCarregto, c_.empresa, c_.idCarregto});
            while (q.next())
                docs << DocumentoCarregamento{q.value(0).toInt(), q.value(1).toInt()};
            return docs;
        });
}

// Every product the reversal moves, locked at once in code order.
void Cancelamento::bloqueiaEstoque(const QList<DocumentoCarregamento> &docs)
{
    // Cancelled order items are not filtered out, so the lock may cover more products than the
    // reversal moves, but not fewer. Entry items hold the product code as text and are converted.
    // For codes 7, 3, 7 the list becomes 3, 7.
    QList<int> produtos;
    for (const DocumentoCarregamento &d : docs) {
        QSqlQuery q = db_.exec(u"SELECT COD_PROD FROM PV_PED_ITEM WHERE COD_EMP = ? AND "
                               "COD_PED = ?"_s,
                               {c_.empresa, d.codPed});
        while (q.next())
            produtos << q.value(0).toInt();
        QSqlQuery e = db_.exec(u"SELECT PRODUTO FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND "
                               "LANC = ?"_s,
                               {c_.empresa, d.codLanc});
        while (e.next())
            produtos << e.value(0).toString().trimmed().toInt();
    }
    std::sort(produtos.begin(), produtos.end());
    produtos.erase(std::unique(produtos.begin(), produtos.end()), produtos.end());
    stock::lockStockRows(db_, c_.empresa, produtos);
}

// Undoes one stock entry: first its effect on the balances, then its records.
void Cancelamento::estornaEntrada(int lanc)
{
    const int itens = db_.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND "
                                 "LANC = ?"_s,
                                 {c_.empresa, lanc})
                          .toInt();
    // A linked entry without items aborts the whole cancellation. Going on would cancel the order
    // with no goods taken back out of the van's branch.
    if (itens == 0)
        falha(1, u"Cancelamento abortado! Não foi possível encontrar informações sobre o "
                 "lançamento de entrada vinculado ao carregamento!"_s);
    stock::EstornoEstoqueMovimento e;
    e.empresa = c_.empresa;
    e.lanc = lanc;
    // An exit ("S") makes up for the original entry.
    e.tipoMovto = u"S"_s;
    e.historico = u"Estorno de entrada de produto (Pronta Entrega) pelo lançamento "_s;
    e.apelido = c_.usuario.apelido;
    // The balance to correct is chosen item by item, from the physical stock branch recorded in
    // the item itself, so the reversal reaches the branch the goods entered.
    e.tabela = [](const QVariantMap &item) {
        return QList<stock::SaldoMovimento>{
            {item.value(u"COD_FIL_EST_FISICO"_s).toInt(), u"0"_s, 1}};
    };
    // The reversal gets just the entry's number and must find its items in the tables, so it has
    // to run before the records are removed.
    passo(1, u"ERRO ao estornar estoque do lançamento %1!"_s.arg(lanc),
          [&] { stock::EstornaEstoqueMovimento(db_, e); });
    passo(1, u"ERRO ao remover o lançamento %1!"_s.arg(lanc),
          [&] { stock::ExcluiRegistrosMovimento(db_, c_.empresa, lanc); });
}

// Returns the stock of an order, marks it cancelled and removes its receivables, all under step 2.
void Cancelamento::cancelaPedido(int pedido)
{
    // The order must be in situation 'F'. One that is missing or already cancelled aborts the
    // operation, so its stock cannot be returned a second time.
    QSqlQuery h = db_.exec(u"SELECT COD_DIV, SERIE FROM PV_PEDIDO WHERE COD_EMP = ? AND "
                           "COD_PED = ? AND SITUACAO = 'F'"_s,
                           {c_.empresa, pedido});
    if (!h.next())
        falha(2, u"Cancelamento abortado! Não foi possível encontrar informações sobre o pedido "
                 "de venda vinculado ao carregamento!"_s);
    const int filial = h.value(0).toInt();
    // The forecast is written with series "0" when the order has none.
    const QString serie =
        h.value(1).toString().trimmed().isEmpty() ? u"0"_s : h.value(1).toString().trimmed();
    h.finish();
    // The item's unit is used and, when NULL, the product's. Items already cancelled are left out,
    // so no stock is returned for them. integerCode() adapts the item's code to the numeric one in
    // CE_PRODUTOS.
    QSqlQuery i =
        db_.exec(u"SELECT I.COD_PROD, COALESCE(I.UNID, P.UNID), I.QTD FROM PV_PED_ITEM "
                 "I LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
                     db_.dialect().integerCode(u"I.COD_PROD"_s) +
                     u" WHERE I.COD_EMP = ? AND I.COD_PED = ? AND "
                     "COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY I.ITEM"_s,
                 {c_.empresa, pedido});
    struct Item {
        int produto;
        QString unid;
        double qtd;
    };
    // The items are read completely and the query closed before the first movement runs other
    // statements on the same connection.
    QList<Item> itens;
    while (i.next())
        itens << Item{i.value(0).toInt(), i.value(1).toString().trimmed(), i.value(2).toDouble()};
    i.finish();
    for (const Item &it : itens)
        passo(2,
              u"ERRO ao estornar estoque do produto %1 no pedido de venda %2!"_s.arg(it.produto)
                  .arg(pedido),
              [&] {
                  // An entry ("E") in the order's own branch, with the item's quantity and unit,
                  // balances what the sale took out.
                  stock::MovimentaEstoque(
                      db_, c_.empresa, filial, it.produto, it.unid, u"E"_s, it.qtd,
                      u"Cancelamento de faturamento pelo pedido de venda %1 (Pronta Entrega) "
                      "filial %2"_s.arg(pedido)
                          .arg(filial),
                      c_.usuario.apelido, u"0"_s, u"N"_s, u"S"_s);
              });
    const QDateTime agora = db_.serverDateTime();
    // A blank reason is replaced by a fixed text of 39 characters, which fits the limit tested
    // next.
    const QString motivo = c_.motivo.trimmed().isEmpty()
                               ? u"ROTINA DE CARREGAMENTO - PRONTA ENTREGA"_s
                               : c_.motivo.trimmed();
    // A longer reason is refused, not cut. The stock movements above have run by then, but the
    // exception rolls them back with the rest.
    if (motivo.size() > 50)
        falha(2, u"O campo \"Motivo\" aceita no máximo 50 caracteres!"_s);
    passo(2, u"ERRO ao cancelar o pedido de venda nº %1!"_s.arg(pedido), [&] {
        db_.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C', USUARIO = ?, OBS = ?, USUARIO_CANCEL = ?, "
                 "DATA_HORA_CANCEL = ?, MOTIVO_CANCEL = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
                 {c_.usuario.apelido, u"CANCELADO EM "_s + agora.date().toString(u"dd/MM/yyyy"_s),
                  c_.usuario.apelido, agora, motivo, c_.empresa, pedido});
    });
    // The forecast goes whole: its instalments would otherwise stay as open receivables.
    passo(2, u"ERRO ao remover o financeiro do pedido de venda nº %1!"_s.arg(pedido), [&] {
        // The series must be the normalised one: with an empty series the deletes would match no
        // row and the receivables would stay.
        const QVariantList chave{c_.empresa, filial, pedido, serie};
        // Instalments go before the title they belong to, so that none is left without its title.
        db_.exec(u"DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND "
                 "TIPO = 'PD' AND SERIE = ?"_s,
                 chave);
        db_.exec(u"DELETE FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND "
                 "TIPO = 'PD' AND SERIE = ?"_s,
                 chave);
    });
}

void Cancelamento::limpaConferencia()
{
    passo(3, u"ERRO ao limpar conferência dos pedidos em aberto do lote da pré-venda!"_s, [&] {
        // Clears the checked quantity in the orders of the load's pre-sale batches that are not
        // finalised. COALESCE is needed because NULL <> 'F' is not true in SQL, and an order
        // without a situation would be skipped.
        db_.exec(u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = 0 WHERE COD_EMP = ? AND COD_PED IN "
                 "(SELECT P.COD_PED FROM PV_PEDIDO P JOIN PE_CARREGTO_LOTE_PRE_VENDA L ON "
                 "L.COD_EMP = P.COD_EMP AND L.COD_LOTE = P.COD_LOTE WHERE P.COD_EMP = ? AND "
                 "L.ID_CARREGTO = ? AND COALESCE(P.SITUACAO, '') <> 'F')"_s,
                 {c_.empresa, c_.empresa, c_.idCarregto});
        // The link stays as the load's history; the batch is free for another load.
        db_.exec(u"UPDATE PE_CARREGTO_LOTE_PRE_VENDA SET CANCELADO = 'S' WHERE COD_EMP = "
                 "? AND ID_CARREGTO = ?"_s,
                 {c_.empresa, c_.idCarregto});
    });
}

// Runs the five steps in order. Checks and locks belong to step 0, so a refused load is turned
// away before a row changes; the load's own status is written last.
void Cancelamento::executa()
{
    control_.setMaximum(int(passos_.size()));
    cabecalho(db_, control_, c_.empresa, c_.idCarregto);
    db::runWithRetries(db_, [&] {
        db::Transaction tx(db_);
        inicia(control_, passos_, 0, u"Iniciando cancelamento..."_s);
        admite();
        // A shipping invoice still in force must stop the cancellation before stock or orders are
        // touched.
        const QString nfe = passo(0, u"ERRO ao consultar NFe de embarque do carregamento!"_s, [&] {
            return VerificarNFeEmbarque(db_, c_.empresa, c_.idCarregto);
        });
        if (!nfe.isEmpty())
            falha(0, nfe);
        // The documents are read after the claim, so the list belongs to a load this transaction
        // already holds. The stock locks are then taken from that list.
        const QList<DocumentoCarregamento> docs = documentos();
        bloqueiaEstoque(docs);
        ok(control_);
        inicia(control_, passos_, 1, u"Excluindo lançamento de entrada..."_s);
        bool algum = false;
        // The entries of all documents are reversed before the first order is cancelled. A load
        // without an entry is no error: the step just logs that there was none.
        for (const DocumentoCarregamento &d : docs)
            if (d.codLanc > 0) {
                estornaEntrada(d.codLanc);
                algum = true;
            }
        ok(control_,
           algum ? u"OK!"_s : u"Não há lançamento de entrada vinculado a este carregamento!"_s);
        inicia(control_, passos_, 2, u"Cancelando pedido de venda..."_s);
        // Reused for the orders, so it has to be cleared; otherwise an entry reversed above would
        // hide the message that no order was linked.
        algum = false;
        for (const DocumentoCarregamento &d : docs)
            if (d.codPed > 0) {
                cancelaPedido(d.codPed);
                algum = true;
            }
        ok(control_, algum ? u"OK!"_s : u"Não há pedido de venda vinculado a este carregamento"_s);
        inicia(control_, passos_, 3,
               u"Limpando conferência de pedidos pré-venda não "
               "finalizados..."_s);
        limpaConferencia();
        ok(control_);
        inicia(control_, passos_, 4, u"Concluindo..."_s);
        // Status "C" makes admite refuse a second cancellation and lets ValidarAbertura open a new
        // load for the branch.
        passo(4, u"ERRO ao atualizar situação do carregamento nº %1!"_s.arg(c_.idCarregto), [&] {
            db_.exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'C', USUARIO_CANC = ?, DATAHORA_CANC "
                     "= ? WHERE ID_CARREGTO = ? AND COD_EMP = ?"_s,
                     {c_.usuario.nome, db_.serverDateTime(), c_.idCarregto, c_.empresa});
        });
        tx.commit();
    });
    // The last "OK!" is logged after the commit, so the log does not announce a cancellation that
    // failed to be stored.
    ok(control_);
    control_.addLogLine(u"Carregamento cancelado com sucesso!"_s);
    control_.advance(int(passos_.size()) - control_.position());
}

} // namespace

ResultadoEfetivacao ExecutarCancelamento(db::Database &db, const CancelamentoCarregamento &c,
                                         jobs::JobControl &control)
{
    // The result parameter is unnamed because a cancellation has no new document codes to return;
    // success or failure is set by the surrounding executa.
    return executa(control, u"o cancelamento do carregamento"_s, c.usuario.nome,
                   [&](ResultadoEfetivacao &) { Cancelamento(db, c, control).executa(); });
}

} // namespace tarvo::retail
