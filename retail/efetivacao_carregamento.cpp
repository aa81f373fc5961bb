/*
 * Turns a checked van load into its documents, in two transactions. The first claims the load,
 * writes the sales order, stock entry and cargo manifest and leaves status "N"; the second claims
 * it again at "N", writes the boarding invoice and sets "T". Numbers already stored are reused, so
 * a run that stopped after the first commit resumes at the invoice. Steps signal failure by
 * throwing, which rolls back the open transaction, while transient conflicts pass through
 * untouched to restart it. The outer run turns what it catches into one result holding the failed
 * steps and their text.
 */
#include "retail/efetivacao_carregamento.h"

#include "framework/app/job_runner.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "logistics/composicao_romaneio.h"
#include "retail/reserva_carregamento.h"

#include <QSqlQuery>

#include <exception>
#include <optional>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// What the run reads of the van-sales parameters and of the load's van.
struct DadosEfetivacao {
    // Gives the goods in the sales order and issues the boarding invoice; its own purchase costs
    // may also replace those of the product register.
    int filialCD = 0;
    // Receives the goods in the stock entry. It comes from the claimed load, not from the
    // parameters, and it also selects the van.
    int filialPE = 0;
    int cliente = 0;
    int fornecedor = 0;
    int tipoMovto = 0;
    int tratamentoFiscal = 0;
    QString cfop;
    // Route of the embarkation customer, used when the pre-sale brings none. It is not among the
    // values checked as mandatory, so it may be 0.
    int itinerarioPadrao = 0;
    int veiculo = 0;
    int transportadora = 0;
    // May be 0, as the driver is read through outer joins; the manifest then stores a null driver.
    int motorista = 0;
    QString nomeMotorista;
};

// A failed step: the progress lines it marks failed and its text; thrown out of the
// transaction so that it rolls back.
struct FalhaPasso {
    // A list because a failure while storing the documents or committing undoes steps 1, 2 and 3
    // together. The struct does not derive from std::exception, so handlers for that type let it
    // pass with its text intact.
    QList<int> passos;
    QString texto;
};

[[noreturn]] void falha(int passo, const QString &texto)
{
    throw FalhaPasso{{passo}, texto};
}

QString comOriginal(const QString &texto, const std::exception &e)
{
    return texto + u"\rMsg.Original: "_s + db::originalMessage(e);
}

// Runs a read or write of the run itself; a database failure fails line `passo`.
template <class Step> auto passoProprio(int passo, const QString &texto, Step &&step)
{
    // Works for steps that return a value and for those that return nothing, since returning a
    // void call is valid in a template. The step runs inside the caller's transaction; nothing is
    // begun or ended here.
    try {
        return step();
    } catch (const FalhaPasso &) {
        throw;
    } catch (const std::exception &e) {
        // A conflict must leave with its own type: wrapped as a failed step, it would end the run
        // instead of letting runWithRetries start the transaction again.
        if (db::isTransientConflict(e))
            throw;
        throw FalhaPasso{{passo}, comOriginal(texto, e)};
    }
}

// Throws unless the parameters and the van are usable, so later steps need not test these codes.
// It runs again at each claim, hence in both transactions and on every retry, and the values
// belong to the attempt that uses them.
DadosEfetivacao leDados(db::Database &db, int empresa, int filialPE)
{
    DadosEfetivacao d;
    d.filialPE = filialPE;
    // The customer is joined only for its route. With the outer join a missing customer row leaves
    // the route at 0 but still returns the parameters.
    QSqlQuery p = db.exec(u"SELECT P.COD_DIV_CD, P.CLIENTE_EMB, P.FORNECEDOR_EMB, "
                          "P.TIPO_MOVTO_EMB, P.TRAT_FISCAL_NFE_EMB, P.CFOP_ENTRADA_EMB, C.ITNCOD "
                          "FROM PE_PARAMETROS P LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP "
                          "AND C.COD_CLI = P.CLIENTE_EMB WHERE P.COD_EMP = ?"_s,
                          {empresa});
    if (!p.next())
        falha(0, u"Parâmetros da Pronta Entrega não cadastrados para a empresa!"_s);
    d.filialCD = p.value(0).toInt();
    d.cliente = p.value(1).toInt();
    d.fornecedor = p.value(2).toInt();
    d.tipoMovto = p.value(3).toInt();
    d.tratamentoFiscal = p.value(4).toInt();
    d.cfop = p.value(5).toString().trimmed();
    d.itinerarioPadrao = p.value(6).toInt();
    // A null column reads as 0 or as an empty text, so this one test catches both unset and null
    // parameters.
    if (d.filialCD < 1 || d.cliente < 1 || d.fornecedor < 1 || d.tipoMovto < 1 ||
        d.tratamentoFiscal < 1 || d.cfop.isEmpty())
        falha(0, u"Parâmetros da Pronta Entrega incompletos! Verifique os parâmetros de "
                 "embarque."_s);
    // The vehicle register and the driver are optional here, but the link row itself must exist
    // with a vehicle code above zero.
    QSqlQuery v = db.exec(u"SELECT V.COD_VEI, V.COD_TRANSP, VE.COD_MOTPDR, M.NOME FROM "
                          "PE_VEICULOS_EMBARQUE V LEFT JOIN LG_VEICULO VE ON VE.COD_EMP = "
                          "V.COD_EMP AND VE.COD_VEI = V.COD_VEI LEFT JOIN LG_MOTORISTA M ON "
                          "M.COD_EMP = VE.COD_EMP AND M.COD_MOT = VE.COD_MOTPDR "
                          "WHERE V.COD_EMP = ? AND V.COD_DIV = ?"_s,
                          {empresa, filialPE});
    if (!v.next() || v.value(0).toInt() < 1)
        falha(0, u"Filial da Pronta Entrega sem veículo de embarque vinculado!"_s);
    d.veiculo = v.value(0).toInt();
    d.transportadora = v.value(1).toInt();
    d.motorista = v.value(2).toInt();
    d.nomeMotorista = v.value(3).toString().trimmed();
    return d;
}

class Efetivacao {
public:
    // The request and the job control are held by reference and must outlive the object, which is
    // built and run within a single expression.
    Efetivacao(db::Database &db, const EfetivacaoCarregamento &e, jobs::JobControl &c)
        : db_(db), e_(e), c_(c)
    {
    }

    ResultadoEfetivacao executa();

private:
    void log(const QString &linha) { c_.addLogLine(linha); }
    void ok(const QString &linha)
    {
        log(linha);
        log(QString());
    }
    void inicia(int passo)
    {
        // A cancel asked between steps rolls the open transaction back like a failure.
        c_.checkCancel();
        // value() gives an empty text for an index outside the list, so a wrong step number shows
        // a blank line instead of failing.
        const QStringList passos = PassosEfetivacaoCarregamento();
        c_.setStatus(passos.value(passo));
        log(passos.value(passo) + u"..."_s);
    }
    // The pause is an optional callback. It is called only outside the two transactions, so
    // waiting holds no lock of theirs.
    void pausa(int segundos)
    {
        if (e_.pausa)
            e_.pausa(segundos);
    }
    // The load's products, read once per attempt for the order and the entry.
    const QList<ProdutoCarregamento> &produtos()
    {
        // The optional tells "not read yet" from a load with no products. The read needs the
        // giving branch, so the claim must come first; when order and entry both exist already, it
        // is not made at all.
        if (!produtos_)
            produtos_ = LeProdutosCarregamento(db_, e_.empresa, e_.idCarregto, dados_.filialCD);
        return *produtos_;
    }
    void cabecalho();
    void documentos();
    DocumentosCarregamento leDocumentos(int passo);
    void pedido(DocumentosCarregamento &d);
    void entrada(DocumentosCarregamento &d);
    void romaneio();
    void gravaDocumentos(const DocumentosCarregamento &d);
    void notaFiscal();
    void reserva(int passo, const QStringList &aceitos);

    db::Database &db_;
    const EfetivacaoCarregamento &e_;
    jobs::JobControl &c_;
    // Filled by the claim; until then its codes are all 0.
    DadosEfetivacao dados_;
    QDate data_;
    ResultadoEfetivacao r_;
    std::optional<QList<ProdutoCarregamento>> produtos_;
    int tentativa_ = 0;
};

// Only writes the heading of the log. A load that is not found leaves branch and date blank here
// and is left for the claim to judge.
void Efetivacao::cabecalho()
{
    QSqlQuery q = db_.exec(u"SELECT C.DATA, C.COD_DIV_PE, D.RAZAO_SOCIAL FROM PE_CARREGAMENTO C "
                           "LEFT JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV = "
                           "C.COD_DIV_PE WHERE C.ID_CARREGTO = ? AND C.COD_EMP = ?"_s,
                           {e_.idCarregto, e_.empresa});
    QString filial;
    QString dia;
    if (q.next()) {
        filial = u"00"_s + q.value(1).toString() + u" - "_s + q.value(2).toString().trimmed();
        dia = q.value(0).toDateTime().date().toString(u"dd/MM/yyyy"_s);
    }
    // The two texts are replaced in one call, so a percent sign followed by a digit in the
    // branch's name is not taken for the date's place.
    log(u"Carregamento nº %1, filial %2, data %3"_s.arg(e_.idCarregto).arg(filial, dia));
    log(QString());
}

// Claims the load for the open transaction, accepting only the statuses given, and then loads the
// data that the next steps use. Call it before any step that reads dados_.
void Efetivacao::reserva(int passo, const QStringList &aceitos)
{
    const CarregamentoReservado reservado =
        ReservaCarregamento(db_, e_.empresa, e_.idCarregto, aceitos);
    if (!reservado)
        falha(passo, reservado.recusa);
    dados_ = leDados(db_, e_.empresa, reservado.filial);
}

// Returns zeros when the load has no row yet, and zero is what the order and entry steps take as
// "still to be generated". The invoice step calls it again to get the order number from the table.
DocumentosCarregamento Efetivacao::leDocumentos(int passo)
{
    return passoProprio(passo, u"ERRO ao pesquisar tabela de documentos do carregamento!"_s, [&] {
        DocumentosCarregamento d;
        QSqlQuery q = db_.exec(u"SELECT COD_PED, COD_DIV_PED, COD_LANC_MOVIM, COD_DIV_LANC_MOVIM "
                               "FROM PE_CARREGTO_DOCTOS WHERE COD_EMP = ? AND ID_CARREGTO = ? "
                               "AND TIPO_ER = 'E'"_s,
                               {e_.empresa, e_.idCarregto});
        if (q.next()) {
            d.COD_PED = q.value(0).toInt();
            d.COD_DIV_PED = q.value(1).toInt();
            d.COD_LANC_MOVIM = q.value(2).toInt();
            d.COD_DIV_LANC_MOVIM = q.value(3).toInt();
        }
        return d;
    });
}

// Generates the order only if the load has none. The routine fills the order's number and branch
// into d, which is stored later, so a skipped order keeps the values read from the table.
void Efetivacao::pedido(DocumentosCarregamento &d)
{
    inicia(1);
    if (d.COD_PED != 0) {
        ok(u"Pedido de venda já gerado anteriormente: %1"_s.arg(d.COD_PED));
    } else {
        QString erro;
        if (!GeraPedidoVendaProntaEntrega(db_,
                                          {.empresa = e_.empresa,
                                           .filial = dados_.filialCD,
                                           .cliente = dados_.cliente,
                                           .tipoMovto = dados_.tipoMovto,
                                           .data = data_,
                                           .tipo = QString::fromLatin1(kTipoCarregamento),
                                           .usuario = e_.usuario},
                                          produtos(), d, erro))
            falha(1, erro);
        ok(u"OK! Pedido de venda gerado: %1"_s.arg(d.COD_PED));
    }
    c_.advance();
}

// Follows the same rule as the order, but is decided by its own number: a load with an order and
// no entry gets only the entry. The load number goes in as the entry's document.
void Efetivacao::entrada(DocumentosCarregamento &d)
{
    inicia(2);
    if (d.COD_LANC_MOVIM != 0) {
        ok(u"Lançamento de entrada já gerado anteriormente: %1"_s.arg(d.COD_LANC_MOVIM));
    } else {
        QString erro;
        if (!GeraLancamentoEntradaProntaEntrega(db_,
                                                {.empresa = e_.empresa,
                                                 .filial = dados_.filialPE,
                                                 .fornecedor = dados_.fornecedor,
                                                 .documento = e_.idCarregto,
                                                 .data = data_,
                                                 .cfop = dados_.cfop,
                                                 .tipo = QString::fromLatin1(kTipoCarregamento),
                                                 .usuario = e_.usuario},
                                                produtos(), d, erro))
            falha(2, erro);
        ok(u"OK! Lançamento de entrada gerado: %1"_s.arg(d.COD_LANC_MOVIM));
    }
    c_.advance();
}

void Efetivacao::romaneio()
{
    inicia(3);
    // MAX over no rows is null, which reads as 0 and means that no manifest is linked yet.
    const int existente =
        passoProprio(3, u"ERRO ao pesquisar tabela de vínculo com romaneio!"_s, [&] {
            return db_
                .scalar(u"SELECT MAX(COD_ROM) FROM PE_CARREGTO_ROMANEIO WHERE COD_EMP = ? AND "
                        "ID_CARREGTO = ?"_s,
                        {e_.empresa, e_.idCarregto})
                .toInt();
        });
    if (existente != 0) {
        r_.codRom = existente;
        ok(u"Romaneio de carga já gerado anteriormente: %1"_s.arg(existente));
        return;
    }
    const bool comPreVenda = !e_.preVenda.isEmpty();
    // The route of the lot counts only together with pre-sale orders. With a default of 3 and a
    // lot route of 7, the manifest takes 7 if there are orders, and 3 if there are none or the lot
    // route is 0.
    const int itinerario =
        comPreVenda && e_.itinerarioLote != 0 ? e_.itinerarioLote : dados_.itinerarioPadrao;
    QString erro;
    if (!GerarRomaneioCarga(db_,
                            {.empresa = e_.empresa,
                             .idCarregto = e_.idCarregto,
                             .veiculo = dados_.veiculo,
                             .motorista = dados_.motorista,
                             .nomeMotorista = dados_.nomeMotorista,
                             .itinerario = itinerario,
                             .usuario = e_.usuario.nome,
                             .pedidos = comPreVenda ? e_.preVenda : QList<PedidoPreVenda>()},
                            r_.codRom, erro))
        falha(3, erro);
    ok(u"OK! Romaneio de carga gerado: %1"_s.arg(r_.codRom));
}

// Must follow the order and the entry, because it stores their numbers and then marks their
// quantities as covered. A failure names steps 1 to 3, since the rollback undoes all of them.
void Efetivacao::gravaDocumentos(const DocumentosCarregamento &d)
{
    try {
        db_.exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'N' WHERE ID_CARREGTO = ? AND "
                 "COD_EMP = ?"_s,
                 {e_.idCarregto, e_.empresa});
        // Deleting and inserting serves both a first run and a repeated one. Nothing is lost on a
        // repeat, as d started from the stored row and kept its numbers.
        db_.exec(u"DELETE FROM PE_CARREGTO_DOCTOS WHERE COD_EMP = ? AND ID_CARREGTO = ? AND "
                 "TIPO_ER = 'E'"_s,
                 {e_.empresa, e_.idCarregto});
        db_.exec(u"INSERT INTO PE_CARREGTO_DOCTOS (COD_EMP, ID_CARREGTO, TIPO_ER, COD_PED, "
                 "COD_DIV_PED, COD_LANC_MOVIM, COD_DIV_LANC_MOVIM) VALUES (?, ?, 'E', ?, ?, ?, "
                 "?)"_s,
                 {e_.empresa, e_.idCarregto, d.COD_PED, d.COD_DIV_PED, d.COD_LANC_MOVIM,
                  d.COD_DIV_LANC_MOVIM});
    } catch (const std::exception &e) {
        if (db::isTransientConflict(e))
            throw;
        throw FalhaPasso{{1, 2, 3},
                         comOriginal(u"ERRO ao atualizar dados do pedido e lançamento de entrada "
                                     "no carregamento!"_s,
                                     e)};
    }
    try {
        // Closes the quantities just documented: a product with 10 loaded and 4 covered before
        // went into the new documents with 6, and now has 10 covered, leaving 0 for a later
        // document. Run before the order or the entry, it would leave them nothing to cover.
        AtualizarQtdCarregadaAnterior(db_, e_.idCarregto);
    } catch (const std::exception &e) {
        if (db::isTransientConflict(e))
            throw;
        throw FalhaPasso{{1, 2, 3},
                         comOriginal(u"ERRO ao atualizar quantidade anterior com a quantidade "
                                     "atual - CARREGAMENTO!"_s,
                                     e)};
    }
}

// Steps 0 to 6: the claim, the three documents, status "N" and the loaded quantities.
void Efetivacao::documentos()
{
    db::runWithRetries(db_, [&] {
        if (++tentativa_ > 1)
            log(u"Outro usuário alterava os mesmos registros: a geração recomeça."_s);
        c_.setMaximum(5);
        // A retry may arrive with the bar at 3; advancing by -3 returns it to 0. The position must
        // match the step number, because cancellations and unexpected errors report it as the
        // failed step.
        c_.advance(-c_.position());
        // The list of a rolled back attempt may be stale, so each attempt reads the products again
        // under its own claim.
        produtos_.reset();
        db::Transaction tx(db_);
        c_.setStatus(PassosEfetivacaoCarregamento().value(0));
        log(u"Iniciando carregamento..."_s);
        // "N" is accepted so that a load whose documents were committed without the invoice can
        // run again. "T" is not, so a finished load is refused here.
        reserva(0, {u"A"_s, u"E"_s, u"N"_s});
        DocumentosCarregamento d = leDocumentos(0);
        ok(u"OK!"_s);
        c_.advance();
        pedido(d);
        entrada(d);
        romaneio();
        gravaDocumentos(d);
        try {
            tx.commit();
        } catch (const std::exception &e) {
            if (db::isTransientConflict(e))
                throw;
            throw FalhaPasso{{1, 2, 3},
                             comOriginal(u"ERRO ao realizar commit da transação no banco de "
                                         "dados (efetivar operação-PEDIDO E LANÇAMENTO DE "
                                         "ENTRADA)!"_s,
                                         e)};
        }
        // Copied only after the commit, so the result does not carry an order or entry number that
        // was rolled back.
        r_.codPed = d.COD_PED;
        r_.codLancMovim = d.COD_LANC_MOVIM;
    });
    // Advances for the manifest step, which does not do so itself. Being outside the retried
    // block, it counts once and only after the commit, taking the bar to 4, the invoice's step.
    c_.advance();
}

// Step 7: the boarding invoice, its link and status "T", together.
void Efetivacao::notaFiscal()
{
    db::runWithRetries(db_, [&] {
        // The invoice routine's own boxes (a failed address row) wait until it has ended.
        MensagensAdiadas adiadas;
        // Declared after the message holder and therefore destroyed before it: the transaction has
        // ended, by commit or rollback, when the held messages are released.
        db::Transaction tx(db_);
        // A cancel caught here undoes only this second transaction. The order, entry and manifest
        // stay committed with the load at "N", and the next run continues from there.
        inicia(4);
        reserva(4, {u"N"_s});
        const DocumentosCarregamento d = leDocumentos(4);
        const int existente =
            passoProprio(4, u"ERRO ao pesquisar tabela para NFe do carregamento!"_s, [&] {
                return db_
                    .scalar(u"SELECT MAX(COD_LANC) FROM PE_CARREGTO_NFE WHERE COD_EMP = ? AND "
                            "ID_CARREGTO = ? AND TIPO_ER = 'E'"_s,
                            {e_.empresa, e_.idCarregto})
                    .toInt();
            });
        int lanc = existente;
        QString erro;
        // An invoice already linked is kept and its number reported, while the status below is
        // still updated. Otherwise the routine puts the new number into lanc.
        if (existente == 0 && !GeraNFeProntaEntrega(db_,
                                                    {.empresa = e_.empresa,
                                                     .filialNF = dados_.filialCD,
                                                     .filialPedido = dados_.filialCD,
                                                     .pedido = d.COD_PED,
                                                     .cliente = dados_.cliente,
                                                     .transportadora = dados_.transportadora,
                                                     .idCarregto = e_.idCarregto,
                                                     .tratamentoFiscal = dados_.tratamentoFiscal,
                                                     .data = data_,
                                                     .tipo = QString::fromLatin1(kTipoCarregamento),
                                                     .usuario = e_.usuario.nome},
                                                    lanc, erro))
            falha(4, erro);
        passoProprio(4, u"ERRO ao atualizar situação do carregamento!"_s, [&] {
            db_.exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'T' WHERE ID_CARREGTO = ? AND "
                     "COD_EMP = ?"_s,
                     {e_.idCarregto, e_.empresa});
        });
        // Not wrapped as a failed step: an error here reaches the general handler, which reports
        // the bar's position, still 4 because it advances only after this block.
        tx.commit();
        r_.codLancNF = lanc;
    });
    ok(u"OK! Lançamento para nota fiscal gerado: %1"_s.arg(r_.codLancNF));
    log(u"Carregamento concluído!"_s);
    c_.advance();
}

ResultadoEfetivacao Efetivacao::executa()
{
    try {
        pausa(1);
        // Read once, before the retries, so the order, the entry and the invoice carry the same
        // date even if an attempt is repeated after midnight.
        data_ = db_.serverDateTime().date();
        cabecalho();
        documentos();
        pausa(2);
        notaFiscal();
        r_.concluido = true;
    } catch (const FalhaPasso &f) {
        r_.passosFalhos = f.passos;
        r_.erro = f.texto;
    } catch (const jobs::JobCancelled &) {
        r_.cancelado = true;
        // The position equals the number of the step being started, because each finished step
        // advances the bar by one.
        r_.passosFalhos = {c_.position()};
        r_.erro = u"Operação cancelada pelo usuário."_s;
    } catch (const std::exception &e) {
        r_.passosFalhos = {c_.position()};
        r_.erro = db::originalMessage(e);
    }
    // Covers cancellations as well as errors. Documents committed before the failure remain, and
    // their numbers stay in the result.
    if (!r_.concluido) {
        log(QString());
        log(u"ATENÇÃO! Ocorreram erros durante o processo do Carregamento!"_s);
        log(r_.erro);
        r_.mensagem = e_.usuario.nome +
                      u", ATENÇÃO! Ocorreram erros durante o processo do Carregamento. Salve "
                      "esta mensagem e o log de carregamento e entre em contato com o suporte "
                      "técnico!\rMsg.Original: "_s +
                      r_.erro;
    }
    return r_;
}

} // namespace

QStringList PassosEfetivacaoCarregamento()
{
    // The index of each text is the step number used across the run, and the count matches the
    // maximum set on the progress bar. Adding or moving a text means changing both.
    return {u"Iniciando carregamento"_s,
            u"Criando pedido de venda do CD para veículo de embarque"_s,
            u"Incluindo lançamento de entrada na filial da Pronta Entrega"_s,
            u"Gerando romaneio de carga"_s, u"Gerando NFe de embarque"_s};
}

ResultadoEfetivacao EfetivarCarregamento(db::Database &db, const EfetivacaoCarregamento &e,
                                         jobs::JobControl &control)
{
    // Failed steps, cancellations and standard exceptions come back inside the result, so the
    // caller must test it and not rely on a throw.
    return Efetivacao(db, e, control).executa();
}

QList<ProdutoCarregamento> LeProdutosCarregamento(db::Database &db, int empresa, int idCarregto,
                                                  int filialCD)
{
    const bool custoFilial =
        db.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s).toString().trimmed() == u"S"_s;
    // Ordered by product because the position in the list becomes the item number in the
    // documents. The register is joined loosely: a product missing from it still comes, with
    // prices of 0.
    QSqlQuery q = db.exec(
        u"SELECT C.COD_PROD, COALESCE(C.UNID, P.UNID), C.QTD, C.QTD_CARREG_ANT, P.VR_VENDA, "
        "P.VR_COMPRA, F.VR_COMPRA, P.ORIG_MERC FROM PE_CARREGTO_CONF_PRODUTOS C "
        "LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = ? AND P.COD_PROD = C.COD_PROD "
        "LEFT JOIN CE_PRODUTOS_FILIAL F ON F.COD_EMP = P.COD_EMP AND F.COD_PROD = P.COD_PROD "
        "AND F.COD_FIL = ? WHERE C.ID_CARREGTO = ? AND C.TIPO_ER = 'E' ORDER BY C.COD_PROD"_s,
        {empresa, filialCD, idCarregto});
    QList<ProdutoCarregamento> produtos;
    while (q.next()) {
        ProdutoCarregamento p;
        p.COD_PROD = q.value(0).toInt();
        p.UNID = q.value(1).toString().trimmed();
        p.QTD = q.value(2).toDouble();
        p.QTD_CARREG_ANT = q.value(3).toDouble();
        p.VR_VENDA = q.value(4).toDouble();
        // The branch's cost wins only when the parameter is on and the branch has a value. With
        // 10.00 in the register and 9.50 in the branch the cost is 9.50; with a null there it is
        // 10.00, but a stored 0 is used as 0.
        p.VR_COMPRA = custoFilial && !q.isNull(6) ? q.value(6).toDouble() : q.value(5).toDouble();
        p.ORIG_MERC = q.value(7).toString().trimmed();
        produtos << p;
    }
    return produtos;
}

// Writes the header, the pre-sale orders and the link to the load in the caller's transaction. On
// false the rows already inserted remain until the caller rolls back; codRom stays 0 until all
// three parts are written.
bool GerarRomaneioCarga(db::Database &db, const RomaneioCarga &r, int &codRom, QString &erro)
{
    erro.clear();
    codRom = 0;
    // Call it only from inside a catch block: the bare throw passes on the exception being
    // handled, and with none active the program would terminate.
    const auto falhou = [&](const char *texto, const std::exception &e) {
        if (db::isTransientConflict(e))
            throw;
        erro = QString::fromUtf8(texto) + u"\r Msg.Original: "_s + db::originalMessage(e);
        return false;
    };
    logistics::Romaneio romaneio;
    try {
        const QDateTime agora = db.serverDateTime();
        romaneio.set(u"COD_EMP"_s, r.empresa);
        // DATA holds the day at midnight and DATHORSAI the full moment, both from one reading of
        // the server's clock, so they cannot fall on different days.
        romaneio.set(u"DATA"_s, QDateTime(agora.date(), QTime(0, 0)));
        romaneio.set(u"COD_VEI"_s, r.veiculo);
        romaneio.set(u"COD_MOT"_s, r.motorista > 0 ? QVariant(r.motorista) : QVariant());
        romaneio.set(u"CONFERENTE"_s, r.nomeMotorista);
        romaneio.set(u"ITNCOD"_s, r.itinerario);
        romaneio.set(u"DATHORSAI"_s, agora);
        romaneio.set(u"SITUACAO"_s, u"1"_s);
        romaneio.set(u"USUARIO"_s, r.usuario);
        logistics::GravaCabecalhoNovo(db, romaneio);
    } catch (const std::exception &e) {
        return falhou("ERRO ao inserir romaneio do carregamento!", e);
    }
    try {
        // With no pre-sale orders the loop adds nothing and the manifest has only its header and
        // its link to the load.
        for (const PedidoPreVenda &p : r.pedidos)
            db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (ROMID, COD_EMP, COD_FIL, COD_PED, TIPO, SEQ, "
                    "TIPO_DOCTO, SERIE) VALUES (?, ?, ?, ?, '0', ?, 'PD', '0')"_s,
                    {romaneio.romId(), r.empresa, p.COD_DIV, p.COD_PED, p.SEQ_ENTREGA});
    } catch (const std::exception &e) {
        return falhou("ERRO ao inserir pedidos da pré venda no romaneio do carregamento!", e);
    }
    try {
        db.exec(u"INSERT INTO PE_CARREGTO_ROMANEIO (COD_EMP, ID_CARREGTO, COD_ROM) VALUES "
                "(?, ?, ?)"_s,
                {r.empresa, r.idCarregto, romaneio.romId()});
    } catch (const std::exception &e) {
        return falhou("ERRO ao inserir romaneio do carregamento!", e);
    }
    codRom = romaneio.romId();
    return true;
}

void AtualizarQtdCarregadaAnterior(db::Database &db, int idCarregto)
{
    // Nulls count as 0 in the comparison, and rows already equal are not rewritten: a quantity of
    // 5 against a null becomes 5, while 0 against a null stays null. Running it twice changes
    // nothing more.
    db.exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD_CARREG_ANT = QTD WHERE ID_CARREGTO = ? "
            "AND COALESCE(QTD_CARREG_ANT, 0) <> COALESCE(QTD, 0)"_s,
            {idCarregto});
}

} // namespace tarvo::retail
