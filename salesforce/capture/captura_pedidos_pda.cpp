/*
 * Posts the orders of one handheld file as sales orders. posta reads the settings, the seller and
 * the file's tables; postaPedido settles the branch and gathers an order's items; postaPartes cuts
 * them into parts, and postaParte writes each part in its own transaction, closed by fechaParte.
 * Arquivo carries state from order to order, Parte holds what belongs to one part, and
 * EstadoCaptura the counters of the run. An order that fails is logged and the next one is tried,
 * unless the settings ask for a stop.
 */
#include "salesforce/capture/captura_pedidos_pda.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/livro_saida.h"
#include "invoicing/numeracao_pedido_venda.h"
#include "logistics/itinerario_cliente.h"
#include "salesforce/capture/carga_pedidos_xml.h"
#include "salesforce/capture/pedido_reenviado.h"
#include "salesforce/capture/pronta_entrega.h"
#include "salesforce/capture/rotinas_captura.h"
#include "stock/stock_rules.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <utility>

namespace tarvo::salesforce {

namespace {

const QString kMotivoCancelamento =
    QStringLiteral("CANCELADO PELO CORTE AUTOMÁTICO VIA VED AROZUDU");

QVariant valor(const LinhaCaptura &l, const char *campo)
{
    return l.valor(QLatin1StringView(campo));
}

QString texto(const LinhaCaptura &l, const char *campo)
{
    return valor(l, campo).toString().trimmed();
}

// Without a valid day the result is null, whatever the hour says. The hour is tried with seconds,
// then without, then taken as midnight: "14:30" fails the first pattern and gives 14:30:00, an
// empty text gives 00:00:00.
QVariant dataHora(const LinhaCaptura &l, const char *data, const char *hora)
{
    const QDate d = valor(l, data).toDate();
    if (!d.isValid())
        return {};
    QTime t = QTime::fromString(texto(l, hora), QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(texto(l, hora), QStringLiteral("HH:mm"));
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

// An order's day as its timestamp columns keep it: the day at midnight, as every other order
// writer binds it. A bare date is another text on SQLite ("2024-04-07" against "2024-04-07
// 00:00:00.000"): a period read from midnight would miss the day's captured orders there.
QVariant meiaNoite(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

// A ready-delivery order's invoice: the handheld's own figures, under the treatment of the
// customer's state.
int incluiNotaFiscal(db::Database &db, int empresa, const LinhaCaptura &cab, int filial, int pedido,
                     int tratamento)
{
    const QString cfop =
        db.scalar(QStringLiteral("SELECT COD_FISCAL FROM NF_TRAT_FISC WHERE COD_EMP = ? "
                                 "AND COD_TRAT_FISC = ?"),
                  {empresa, tratamento})
            .toString()
            .trimmed();
    const QDate venda = valor(cab, "DATA_VENDA").toDate();
    // The sale's day serves as entry, issue and exit date. The entry number returned is kept in
    // Parte::lanc, through which the items and the outgoing invoice book find the invoice.
    return SP_ERP_INC_NF_LANC(db, {.PCOD_EMP = empresa,
                                   .PCOD_DIV = filial,
                                   .PDATA = venda,
                                   .PNF = valor(cab, "NUM_NF").toInt(),
                                   .PCOD_CLI = valor(cab, "COD_CLI").toInt(),
                                   .PDT_EMISSAO = venda,
                                   .PDT_SAIDA = venda,
                                   .PCFOP = cfop,
                                   .PCPG = valor(cab, "COD_PAGTO").toInt(),
                                   .PBASE_ICMS = valor(cab, "BC_ICMS").toDouble(),
                                   .PVR_ICMS = valor(cab, "VR_ICMS").toDouble(),
                                   .PVR_PRODUTOS = valor(cab, "VR_TOTAL_PROD").toDouble(),
                                   .PVR_NF = valor(cab, "VR_NF").toDouble(),
                                   .PCOD_TRAT_FISC = tratamento,
                                   .PSERIE = SerieNFFilial(db, empresa, filial),
                                   .PCOD_PED = pedido,
                                   .PBASE_ICMSST = valor(cab, "BC_ICMSST").toDouble(),
                                   .PVR_ICMSST = valor(cab, "VR_ICMSST").toDouble()})
        .RETORNO_COD_LANC;
}

// Only a trimmed "S" counts. The answer decides whether an invoice is opened, whether items are
// added to it, and which type the stock exit and the title get.
bool notaDoPda(const LinhaCaptura &cab)
{
    return texto(cab, "GERA_NF") == u"S";
}

} // namespace

// Lives for one call of posta and is handed to each step below it. It refers to the caller's
// ArquivoCaptura without copying it, and its rows are updated in place as parts succeed.
struct CapturaPedidosPDA::Arquivo {
    const ArquivoCaptura &dados;
    ConfiguracaoCaptura config;
    QList<LinhaCaptura> pedidos;
    QList<LinhaCaptura> itens;
    int filial = 0;
    QString nomeVendedor;
    QString habConfVlrVendaNegoc;
    QString modelo;
    QString erros;
    // Comes back from the items of one part and is read by the next, which then logs its items as
    // divergent.
    bool divergencia = false;
    // True once a part was committed, or once an order was skipped because its earlier copy is in
    // separation or process.
    bool resultado = false;
    bool falhou = false;
    // Ends the loop over the orders in posta, which then returns false.
    bool parar = false;
};

// One part of an order: its items, what it wrote and what it leaves to report.
struct CapturaPedidosPDA::Parte {
    // A copy of the order's header row: what the part changes in it goes back to the file's tables
    // only after the part succeeds.
    LinhaCaptura cabecalho;
    QList<LinhaCaptura> itens;
    bool primeira = false;
    bool ultima = false;
    int indice = 0;
    int numero = 0;
    // Set when the first part opens the invoice and handed to the later parts, whose items join
    // the same entry; 0 when there is no invoice.
    int lanc = 0;
    // Kept apart from Arquivo::filial, which may change while the items are posted.
    int filialLanc = 0; // the branch of `lanc`
    bool geraTitulo = false;
    bool ignorada = false; // the earlier posting is in separation or process, or refused
    TotaisParte totais;
    RelatorioParte relatorio;
    PedidoEmCaptura pedido;
};

CapturaPedidosPDA::CapturaPedidosPDA(db::Database &db, EstadoCaptura &estado, SaidaCaptura &saida)
    : db_(db), estado_(estado), saida_(saida), dm_(db)
{
}

// Fills the orders and items from one of two sources: "W" in tipoSo reads a single order document,
// anything else reads the two Palm tables from the folder. A failure is logged here and returned
// as false, so posta gives up the file before any order is touched.
bool CapturaPedidosPDA::leTabelas(Arquivo &a)
{
    const ArquivoCaptura &d = a.dados;
    try {
        if (d.tipoSo != u"W") {
            a.pedidos = leTabelaCapturaPalm(tabelaPedidosCaptura(), d.pasta);
            a.itens = leTabelaCapturaPalm(tabelaItensPedidoCaptura(), d.pasta);
            return true;
        }
        QFile arquivo(QDir(d.pasta).filePath(d.arquivo));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Arquivo de pedido %1 com erro. Msg Org: %2")
                            .arg(d.arquivo, arquivo.errorString()));
        // One byte past the cap is enough for the reader to refuse the file.
        const QByteArray bytes = arquivo.read(kMaxBytesDocumentoPedidos + 1);
        DocumentoPedidos doc =
            CarregaDocumentoPedidos(db_, a.config, bytes, d.arquivo, d.filial, d.idPda,
                                    d.modeloCaptaPd, QDateTime::currentDateTime());
        a.pedidos = std::move(doc.pedidos);
        a.itens = std::move(doc.itens);
        return true;
    } catch (const std::exception &e) {
        // A message that already opens with "Arquivo de pedido ", like the one thrown above, is
        // logged as it stands; others get the file's name put in front.
        const QString m = errorMessage(e);
        saida_.AdicionaLinhaLog(
            m.startsWith(u"Arquivo de pedido ")
                ? m
                : QStringLiteral("Arquivo de pedido %1 com erro. Msg Org: %2").arg(d.arquivo, m),
            QStringLiteral("E"));
        estado_.ErroNaCaptura = true;
        return false;
    }
}

// Returns true only when resultado was set and no order failed. A handheld without a seller throws
// before the tables are read, because each order is written with the seller's code and name.
bool CapturaPedidosPDA::posta(const ArquivoCaptura &arquivo)
{
    Arquivo a{arquivo};
    estado_.TotComissaoPedido = 0;
    estado_.VlrComissaoUnitItem = 0;
    a.config = leConfiguracaoCaptura(db_, arquivo.empresa);
    a.filial = arquivo.filial;
    QSqlQuery v = db_.exec(QStringLiteral("SELECT COD_VEND, NOME FROM VD_VENDEDOR "
                                          "WHERE COD_EMP = ? AND ID_PDA = ?"),
                           {arquivo.empresa, arquivo.idPda});
    if (!v.next())
        throw Error(QStringLiteral("O PDA %1 não tem vendedor.").arg(arquivo.idPda));
    estado_.CodVendedorPDA = v.value(0).toInt();
    a.nomeVendedor = v.value(1).toString().trimmed();
    // A read left open keeps SQLite's read snapshot under the parts' transactions: BEGIN
    // IMMEDIATE then fails at once while another connection writes, instead of waiting.
    v.finish();
    QSqlQuery pda = db_.exec(QStringLiteral("SELECT MODELO, HAB_CONFVLRVENDANEGOC FROM PDAS_PDA "
                                            "WHERE COD_EMP = ? AND ID_PDA = ?"),
                             {arquivo.empresa, arquivo.idPda});
    // Unlike the seller, a missing row is accepted here: the model and the setting just stay
    // empty.
    if (pda.next()) {
        a.modelo = pda.value(0).toString().trimmed();
        a.habConfVlrVendaNegoc = pda.value(1).toString().trimmed();
    }
    pda.finish();
    if (!leTabelas(a))
        return false;
    saida_.AdicionaLinhaLog(QStringLiteral("Capturando %1-%2").arg(arquivo.idPda, a.modelo),
                            QStringLiteral("OK"));
    // Counted as read, before any posting, so these totals can exceed the captured ones when
    // orders fail or are skipped.
    estado_.QtdPedidosArquivo += int(a.pedidos.size());
    estado_.QtdItensPedidosArquivo += int(a.itens.size());
    for (qsizetype i = 0; i < a.pedidos.size() && !a.parar; ++i)
        postaPedido(a, i);
    if (a.parar)
        return false;
    if (!a.erros.isEmpty()) {
        saida_.AdicionaLinhaLog(
            QStringLiteral("Arquivo \"%1\" capturado. Ocorreu erro nos seguintes "
                           "pedidos:")
                .arg(arquivo.arquivo),
            QStringLiteral("E"));
        estado_.ErroNaCaptura = true;
    } else {
        saida_.AdicionaLinhaLog(
            QStringLiteral("Arquivo \"%1\" capturado com sucesso.").arg(arquivo.arquivo),
            QStringLiteral("OK"));
    }
    return a.resultado && !a.falhou;
}

void CapturaPedidosPDA::postaPedido(Arquivo &a, qsizetype indice)
{
    LinhaCaptura &cab = a.pedidos[indice];
    const int empresa = a.dados.empresa;
    const int cliente = valor(cab, "COD_CLI").toInt();
    if (a.config.capturaFilialPadraoCliente) {
        if (const int f = FilialFaturamentoCliente(db_, empresa, cliente); f > 0) {
            a.filial = f;
            cab.define(QStringLiteral("COD_FIL"), f);
        }
    }
    // Runs after the customer's billing branch, so with both settings on the itinerary's branch
    // wins; a result of 0 changes nothing. COD_FIL is changed together with a.filial because
    // fechaParte takes COD_DIV from the header first.
    if (a.config.filialItinerario) {
        QString erro;
        const int f = logistics::RetornaFilialItinerarioCliente(db_, empresa, cliente, erro);
        if (!erro.isEmpty())
            saida_.AdicionaLinhaLog(erro, QStringLiteral("E"));
        if (f > 0) {
            a.filial = f;
            cab.define(QStringLiteral("COD_FIL"), f);
        }
    }
    // Any mark other than "N" counts the order as captured without posting it.
    if (texto(cab, "GERADO_SYNC") != u"N") {
        ++estado_.QtdPedidosCapturados;
        return;
    }
    QList<qsizetype> itens;
    const int codPed = valor(cab, "COD_PED").toInt();
    // Keeps positions, not copies, so that postaPartes can write changes back to the rows. The
    // search stops at the first foreign item after a match, so an order's items must lie together:
    // codes 7, 7, 8 give order 7 the positions 0 and 1.
    for (qsizetype i = 0; i < a.itens.size(); ++i) {
        const bool doPedido = valor(a.itens[i], "COD_PED").toInt() == codPed;
        if (doPedido)
            itens.append(i);
        else if (!itens.isEmpty())
            break;
    }
    if (itens.isEmpty()) {
        saida_.AdicionaLinhaLog(
            QStringLiteral("Não existem itens cadastrados no pedido %1, captura continua")
                .arg(codPed),
            QStringLiteral("E"));
        estado_.ErroNaCaptura = true;
        return;
    }
    postaPartes(a, cab, itens);
}

void CapturaPedidosPDA::postaPartes(Arquivo &a, LinhaCaptura &cab, const QList<qsizetype> &itens)
{
    // A limit of zero or less becomes one item a part, since the loop would otherwise not advance.
    // With a limit of 10 and 23 items, inicio takes 0, 10 and 20: the parts hold 10, 10 and 3
    // items, and the third is the last because 20 + 10 >= 23.
    const qsizetype porParte = a.config.qtdItemPed > 0 ? a.config.qtdItemPed : 1;
    const double descontoCliente =
        DescontoCliente(db_, a.dados.empresa, valor(cab, "COD_CLI").toInt());
    int lanc = 0;
    int filialLanc = 0;
    bool geraTitulo = false;
    int ultimoNumero = 0;
    for (qsizetype inicio = 0; inicio < itens.size(); inicio += porParte) {
        Parte parte{cab};
        parte.primeira = inicio == 0;
        parte.ultima = inicio + porParte >= itens.size();
        parte.indice = int(inicio / porParte);
        parte.lanc = lanc;
        parte.filialLanc = filialLanc;
        parte.geraTitulo = geraTitulo;
        for (qsizetype i = inicio; i < qMin(inicio + porParte, itens.size()); ++i)
            parte.itens.append(a.itens[itens[i]]);
        parte.pedido.descontoCliente = descontoCliente;
        try {
            // False can come only from the first part, the one that looks for earlier copies, so
            // nothing of this order is committed yet. The order is then neither counted nor
            // checked for duplicates.
            if (!postaParte(a, parte))
                return;
        } catch (const std::exception &e) {
            // The error ends this order, not the file. Each part has its own transaction, so parts
            // committed before the failing one stay.
            falhaPedido(a, cab, errorMessage(e));
            return;
        }
        // What the part changed in the tables (index, cut) stays for its later parts.
        cab = parte.cabecalho;
        for (qsizetype i = inicio, k = 0; i < qMin(inicio + porParte, itens.size()); ++i, ++k)
            a.itens[itens[i]] = parte.itens[k];
        // The next part needs the invoice and the title decision of the first and does not work
        // them out again.
        lanc = parte.lanc;
        filialLanc = parte.filialLanc;
        geraTitulo = parte.geraTitulo;
        ultimoNumero = parte.numero;
    }
    // The mail goes after the commit, never with a transaction open.
    VerificaDuplicidadePedido(db_, {.empresa = a.dados.empresa, .usuario = a.dados.codUsuario},
                              {.novoPedido = ultimoNumero,
                               .codPedidoPda = valor(cab, "COD_PED").toInt(),
                               .cliente = valor(cab, "COD_CLI").toInt(),
                               .idPda = a.dados.idPda},
                              opcoesEmail);
    // Counts the handheld's order once, however many parts it took: three parts add 1 here but
    // three numbers to PedidosCapturados.
    ++estado_.QtdPedidosCapturados;
}

// Records an order's error and decides whether the file goes on. a.erros grows over the whole
// file, so the line logged after a second failure carries both texts, and posta reads it to choose
// the closing line.
void CapturaPedidosPDA::falhaPedido(Arquivo &a, const LinhaCaptura &cab, const QString &mensagem)
{
    a.falhou = true;
    a.erros += QStringLiteral("Erro Ped.: %1 Mens. Orig. %2")
                   .arg(valor(cab, "COD_PED").toInt())
                   .arg(mensagem);
    saida_.AdicionaLinhaLog(a.erros + QStringLiteral(", captura continua"), QStringLiteral("E"));
    estado_.ErroNaCaptura = true;
    // A stop ends the run: the error window is shown once, the capture is not started again.
    if (a.config.idsClienteInterrompeCaptura.contains(a.config.idAutenticacaoCli) ||
        InterrompeCapturaComErro(db_, a.dados.empresa)) {
        a.parar = true;
        saida_.MostraErroCaptura(a.erros);
    }
}

// Posts one part in a transaction that may run more than once. Log lines, cut logs and the item
// and order counts wait until it has ended, so an attempt that is repeated reports nothing twice.
// Returns false when the order is skipped; errors go up to postaPartes.
bool CapturaPedidosPDA::postaParte(Arquivo &a, Parte &parte)
{
    // Taken before the first attempt, so that the totals, report lines, branch and counters of an
    // abandoned attempt do not add to those of the next.
    const Parte inicial = parte;
    const EstadoCaptura estadoInicial = estado_;
    const int filialInicial = a.filial;
    const bool divergenciaInicial = a.divergencia;
    db::runWithRetries(db_, [&] {
        // A retry starts again from what the part found.
        parte = inicial;
        estado_ = estadoInicial;
        a.filial = filialInicial;
        a.divergencia = divergenciaInicial;
        // A read a routine tells and goes on from (the state's freight) waits until the part's
        // transaction has ended.
        MensagensAdiadas adiadas;
        // Declared after adiadas and therefore destroyed before it: the transaction is over,
        // committed or rolled back, by the time the held messages are let go.
        db::Transaction tx(db_);
        // Taken before the search for copies, so that another posting for the same handheld, which
        // asks for the same row, cannot search between this part's search and its commit.
        db::lockRows(db_,
                     QStringLiteral("SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"),
                     {a.dados.empresa, a.dados.idPda});
        // fechaParte writes this total as the commission of the part's order, so it starts from
        // zero in each part.
        estado_.TotComissaoPedido = 0;
        estado_.VlrComissaoUnitItem = 0;
        AtualizaUltimoPedido(db_, a.config);
        // Each part becomes a sales order with its own number: 23 items in parts of 10 take three
        // numbers.
        parte.numero = invoicing::ProximoNumeroPedidoVenda(db_, a.dados.empresa);
        QString linha = QStringLiteral("Palm Ped.%1 Ped. Gerado: %2")
                            .arg(valor(parte.cabecalho, "COD_PED").toInt())
                            .arg(parte.numero);
        if (parte.primeira) {
            parte.relatorio.log("OK", linha);
            parte.geraTitulo = SP_ERP_CONS_CPG_COBRANCA(
                db_, a.dados.empresa, valor(parte.cabecalho, "COD_PAGTO").toInt());
            // Must stay with the first part. A later part would find the first one already
            // committed, with the same handheld order, customer and day and still open, and would
            // delete it as an earlier copy.
            if (!substituiReenvio(a, parte))
                return; // rolled back: the order is not posted
        } else if (a.divergencia) {
            parte.relatorio.log("E", linha + QStringLiteral(" Itens: Com Divergência"));
            estado_.ErroNaCaptura = true;
        } else {
            parte.relatorio.log("OK", linha + QStringLiteral(" Itens: OK"));
        }
        // Only the key goes in now. The totals are known after the items, so fechaParte fills in
        // the other columns with an UPDATE of this row.
        db_.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED) VALUES (?, ?)"),
                 {a.dados.empresa, parte.numero});
        const bool van = a.dados.habProntaEntrega == u"S";
        // The invoice covers the whole handheld order, so the first part alone opens it. FORA_EST
        // decides between the two fiscal treatments set for the file.
        if (van && parte.primeira && notaDoPda(parte.cabecalho)) {
            const int trat = texto(parte.cabecalho, "FORA_EST") == u"S" ? a.dados.tratFiscForaEstado
                                                                        : a.dados.tratFiscEstado;
            parte.lanc = incluiNotaFiscal(db_, a.dados.empresa, parte.cabecalho, a.filial,
                                          parte.numero, trat);
            parte.filialLanc = a.filial;
        }
        PedidoEmCaptura &p = parte.pedido;
        // These links are set in each attempt because the reset above puts back a PedidoEmCaptura
        // without them. The header pointer leads into this very parte, so the items can change the
        // header that fechaParte reads.
        p.config = &a.config;
        p.estado = &estado_;
        p.dm = &dm_;
        p.cabecalho = &parte.cabecalho;
        p.filial = a.filial;
        p.filialJanela = a.dados.filial;
        p.numeroPedido = parte.numero;
        p.habConfVlrVendaNegoc = a.habConfVlrVendaNegoc;
        p.idClientePrecoUnitario = a.config.idClientePrecoUnitario;
        p.divergencia = a.divergencia;
        if (van) {
            // Every product of the part in code order before the first exit.
            QList<int> produtos;
            for (const LinhaCaptura &item : parte.itens)
                produtos.append(valor(item, "COD_PROD").toInt());
            // Taking the stock rows in one fixed order keeps two postings that share products from
            // each holding a row the other waits for.
            stock::lockStockRows(db_, a.dados.empresa, produtos);
            p.prontaEntrega.incluiItem = [&](const LinhaCaptura &item, int numeroItem, double qtd) {
                saidaProntaEntrega(a, parte, item, numeroItem, qtd);
            };
        }
        // Numbering restarts at 1 in each part, since each part is an order of its own.
        int numeroItem = 1;
        for (LinhaCaptura &item : parte.itens)
            PostaItemCapturado(db_, p, item, numeroItem++, parte.totais, parte.relatorio);
        // Posting the items may have changed both values in p; they are copied back before
        // fechaParte, which reads a.filial.
        a.filial = p.filial;
        a.divergencia = p.divergencia;
        fechaParte(a, parte);
        tx.commit();
    });
    // Written for a skipped order too, as these lines hold the reason for skipping it.
    for (const LinhaLogCaptura &l : parte.relatorio.linhas)
        saida_.AdicionaLinhaLog(l.texto, l.tipo);
    // Skipped: one in separation counted as posted (set where it was found), a refused
    // re-send not.
    if (parte.ignorada)
        return false;
    for (const CorteCaptura &c : parte.relatorio.cortes) {
        // The part is committed: a log that cannot be written is reported, the file goes on.
        try {
            saida_.GravaLogCorte(c);
        } catch (const std::exception &e) {
            saida_.AdicionaLinhaLog(errorMessage(e), QStringLiteral("E"));
        }
    }
    estado_.QtdItensCapturados += parte.relatorio.itensCapturados;
    if (!estado_.PedidosCapturados.isEmpty())
        estado_.PedidosCapturados += u',';
    estado_.PedidosCapturados += QString::number(parte.numero);
    a.resultado = true;
    return true;
}

// Adds the item to the invoice, when there is one, and takes its quantity out of stock. It runs
// inside the part's transaction through the incluiItem callback, so both are undone if the part
// fails.
void CapturaPedidosPDA::saidaProntaEntrega(Arquivo &a, Parte &parte, const LinhaCaptura &item,
                                           int numeroItem, double qtd)
{
    const int empresa = a.dados.empresa;
    const LinhaCaptura &cab = parte.cabecalho;
    // Read from parte.pedido and not from a.filial, which receives the items' changes only after
    // the last item.
    const int filial = parte.pedido.filial;
    const QString produto = QString::number(valor(item, "COD_PROD").toInt());
    if (notaDoPda(cab))
        SP_ERP_INC_NF_LANC_ITEM(db_, {.PCOD_EMP = empresa,
                                      .PCOD_DIV = filial,
                                      .PCOD_LANC = parte.lanc,
                                      .PITEM = numeroItem,
                                      .PPRODUTO = produto,
                                      .PSIT_TRIB = texto(item, "ST"),
                                      .PQTD = qtd,
                                      .PVR_UNIT = valor(item, "VLR_UNID").toDouble(),
                                      .PVR_TOTAL = valor(item, "VLR_TOTAL").toDouble(),
                                      .PICMS = valor(item, "ICMS").toDouble(),
                                      .PPEDIDO = parte.numero,
                                      .PRED_BASE_ICMS = valor(item, "BASEICMS").toDouble(),
                                      .PST_PERC_MVA = valor(item, "MVAST").toDouble(),
                                      .PST_ALIQ_ICMS_INTERNA = valor(item, "ICMSST").toDouble()});
    const int nf = notaDoPda(cab) ? valor(cab, "NUM_NF").toInt() : 0;
    const AtualizaEstoqueProdutoResult r = AtualizaEstoqueProduto(
        db_, {.PCOD_EMP = empresa,
              .PCOD_FIL = filial,
              .PCOD_PROD = valor(item, "COD_PROD").toInt(),
              .PUNID = texto(item, "UNID"),
              .PTIPO_MOVTO = QStringLiteral("S"),
              .PQTD_MOVTO = qtd,
              .PHISTORICO = HistoricoSaidaProntaEntrega(nf, parte.numero, filial),
              .PUSUARIO = a.dados.usuario,
              .PTIPO_BAIXA = notaDoPda(cab) ? QStringLiteral("2") : QStringLiteral("0")});
    // A validity failure becomes an error line in the part's report; the posting goes on.
    if (!r.falhaValidade.isEmpty())
        parte.relatorio.log("E", r.falhaValidade);
}

// The same handheld order of the same customer posted today and still open, in separation or
// in process (today by bare dates compared with >= and <, which also find an order kept as the
// bare date on SQLite, as captures wrote it before): every such order with its items, by order number and item. The orders are found
// by the handheld's index and their items by each order's key (one join would have the
// planner walk the company's orders or items in key order).
db::RowSet CapturaPedidosPDA::copiasDoMesmoDia(const Arquivo &a, const LinhaCaptura &cab)
{
    QSqlQuery pedidos = db_.exec(
        QStringLiteral(
            "SELECT ID_PDA, COD_PEDIDO_PDA, COD_PED, SITUACAO, VR_PEDIDO, DT_CADASTRO_PDA, "
            "DT_SINCRONIZACAO_PDA FROM PV_PEDIDO WHERE COD_EMP = ? AND ID_PDA = ? "
            "AND COD_PEDIDO_PDA = ? AND COD_CLI = ? AND DATA >= ? AND DATA < ? "
            "AND SITUACAO IN ('A', 'S', 'P')"),
        {a.dados.empresa, a.dados.idPda, valor(cab, "COD_PED"), valor(cab, "COD_CLI"),
         estado_.hoje, estado_.hoje.addDays(1)});
    db::RowSet cabecalhos = db::RowSet::fromQuery(pedidos);
    // Position 2 is COD_PED here and in the item query below, so a change to the SELECT's column
    // order must be followed in both. The first row of the result thus belongs to the lowest order
    // number.
    std::sort(cabecalhos.rows.begin(), cabecalhos.rows.end(),
              [](const QVariantList &x, const QVariantList &y) {
                  return x.at(2).toInt() < y.at(2).toInt();
              });
    db::RowSet out;
    out.columns = cabecalhos.columns;
    out.columns << QStringLiteral("ITEM") << QStringLiteral("COD_PROD") << QStringLiteral("QTD")
                << QStringLiteral("VR_TOTAL");
    // Gives one row for each item, with the seven order columns repeated in front: two orders with
    // three items and one make four rows. An order without items gives none.
    for (const QVariantList &c : cabecalhos.rows) {
        QSqlQuery itens =
            db_.exec(QStringLiteral("SELECT ITEM, COD_PROD, QTD, VR_TOTAL FROM PV_PED_ITEM "
                                    "WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ITEM"),
                     {a.dados.empresa, c.at(2)});
        while (itens.next())
            out.rows.append(
                c + QVariantList{itens.value(0), itens.value(1), itens.value(2), itens.value(3)});
    }
    return out;
}

// Clears the way for an order that was sent before, or returns false when it must not be posted.
// Deletions share the new order's transaction, so the old order disappears only if the new one is
// committed.
bool CapturaPedidosPDA::substituiReenvio(Arquivo &a, Parte &parte)
{
    const int empresa = a.dados.empresa;
    const LinhaCaptura &cab = parte.cabecalho;
    const db::RowSet linhas = copiasDoMesmoDia(a, cab);
    if (!linhas.isEmpty()) {
        const QString ident = QStringLiteral("%1/ Palm %2, Ped. %3")
                                  .arg(linhas.value(0, QStringLiteral("COD_PED")).toInt())
                                  .arg(linhas.value(0, QStringLiteral("ID_PDA")).toString())
                                  .arg(linhas.value(0, QStringLiteral("COD_PEDIDO_PDA")).toInt());
        estado_.ErroNaCaptura = true;
        if (linhas.value(0, QStringLiteral("SITUACAO")).toString().trimmed() != u"A") {
            parte.relatorio.log("E", QStringLiteral("Captura ignorada Pedido em Separação/Processo "
                                                    "PED. ") +
                                         ident);
            parte.ignorada = true;
            a.resultado = true;
            return false;
        }
        // Uses the rows read before the deletion, the last record of what is about to go. Without
        // a configured folder no such log is written.
        if (!a.config.origemArquivo.trimmed().isEmpty())
            GravaLogExclusao({.origemArquivo = a.config.origemArquivo,
                              .usuario = a.dados.usuario,
                              .codPedidoCaptura = valor(cab, "COD_PED").toInt(),
                              .clienteCaptura = valor(cab, "COD_CLI").toInt(),
                              .linhas = linhas});
        QList<int> pedidos;
        // The rows are one for each item, so order numbers repeat: 101, 101, 102 must give 101 and
        // 102, each deleted once.
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const int p = linhas.value(i, QStringLiteral("COD_PED")).toInt();
            if (!pedidos.contains(p))
                pedidos.append(p);
        }
        for (int p : pedidos)
            ExcluiPedidoCapturado(db_, empresa, p);
        // The bonus order made from the replaced order, not a bonus order of that number.
        if (a.config.modoBonificacao())
            db_.exec(QStringLiteral(
                         "DELETE FROM PV_PEDIDO_BONIF WHERE COD_EMP = ? AND COD_PED_ORIG = ?"),
                     {empresa, pedidos.first()});
        parte.relatorio.log("E", QStringLiteral("Pedido de Venda já existente na base de dados. "
                                                "Executada a substituição do PED. ") +
                                     ident);
    }
    // A second search, for ready delivery only, made after the same-day copies are gone.
    if (a.dados.habProntaEntrega == u"S") {
        const ResultadoPedidoReenviado r =
            SubstituiPedidoReenviado(db_, {.arquivo = a.dados.arquivo,
                                           .empresa = empresa,
                                           .filial = a.filial,
                                           .idPda = a.dados.idPda,
                                           .codPedidoPda = valor(cab, "COD_PED").toInt(),
                                           .usuario = a.dados.usuario});
        for (const QString &l : r.linhasLog)
            parte.relatorio.log("E", l);
        // The caller leaves without a commit, so a refusal also undoes the deletions made above.
        if (r.recusado) {
            estado_.ErroNaCaptura = true;
            parte.ignorada = true;
            return false;
        }
    }
    return true;
}

void CapturaPedidosPDA::fechaParte(Arquivo &a, Parte &parte)
{
    const int empresa = a.dados.empresa;
    const LinhaCaptura &cab = parte.cabecalho;
    const ConfiguracaoCaptura &c = a.config;
    // Discount and net value are each rounded from the unrounded totals: a gross of 100.00 with a
    // discount of 7.456 gives 7.46 and 92.54.
    const double desconto = ArredondaValor(parte.totais.desconto, 2);
    const double valorPedido = ArredondaValor(parte.totais.bruto - parte.totais.desconto, 2);
    const double comissao = ArredondaValor(estado_.TotComissaoPedido, 2);
    estado_.TxtPercComissao = QLocale::c().toString(comissao, 'f', 2);
    const int cliente = valor(cab, "COD_CLI").toInt();
    const int pagto = valor(cab, "COD_PAGTO").toInt();
    const QDate entrega = valor(cab, "DATA_ENTREGA").toDate();
    // Only the first instalment's interval is used: with 28 and 56 days, a delivery on 10 April
    // falls due on 8 May. An invalid delivery date stays invalid, and both date columns are then
    // bound as null.
    const int intervalo =
        db_.scalar(QStringLiteral("SELECT INTERVALO FROM TCPG_ITENS WHERE COD_EMP = ? "
                                  "AND COD_PAGTO = ? ORDER BY PARCELA"),
                   {empresa, pagto})
            .toInt();
    const QDate vencimento = entrega.addDays(intervalo);
    const int tipoOp = valor(cab, "COD_TIPO_OP").toInt();
    QString bloqueado = QStringLiteral("N");
    ExigeLiberacaoFaturamento(db_, empresa, tipoOp, bloqueado);
    const EnderecoEntrega endereco =
        GravaEnderecoEntrega(db_, empresa, cliente, parte.numero, texto(cab, "GPS_LATITUDE"),
                             texto(cab, "GPS_LONGITUDE"), texto(cab, "GPS_ENDERECO"));
    const bool dualSemBonus = c.integracaoDual && !c.modoBonificacao();
    // Which value cancels depends on the modes. With dual integration alone only VLR_TOTBRUTO is
    // tested, with bonus mode alone only the computed net value; with both or neither, one of them
    // at zero or below is enough. So in neither mode a net value of 0 cancels even if VLR_TOTBRUTO
    // is 50.
    const bool cancelado =
        (!dualSemBonus && valorPedido <= 0) ||
        (!(!c.integracaoDual && c.modoBonificacao()) && valor(cab, "VLR_TOTBRUTO").toDouble() <= 0);
    // Cancellation comes first; after it "N" in habProntaEntrega gives "A", the state in which a
    // re-sent copy may still be replaced, and any other value gives "F".
    const QString situacao = cancelado                          ? QStringLiteral("C")
                             : a.dados.habProntaEntrega != u"N" ? QStringLiteral("F")
                                                                : QStringLiteral("A");
    const QString obsCab = texto(cab, "OBS");
    const QString obsCliente = parte.pedido.obsPedVenda;
    // A handheld note is written to every part together with the customer's note. Without one,
    // dual integration or bonus mode writes a point; otherwise only the last part gets the
    // customer's note and the others stay null.
    QVariant obs;
    if (!obsCab.isEmpty())
        obs = obsCab + u' ' + obsCliente;
    else if (c.integracaoDual || c.modoBonificacao())
        obs = QStringLiteral(".");
    else if (parte.ultima)
        obs = obsCliente;
    // PV_PEDIDO.OBS holds the handheld's note, a blank and the customer's note whole; a longer
    // note is refused, never cut.
    db::requireFitsColumn(QStringLiteral("PV_PEDIDO"), QStringLiteral("OBS"), obs.toString(),
                          QStringLiteral("OBS"));
    // Both a positive number and the "S" mark are needed; otherwise NF, SERIE and COD_FIL_NF are
    // written as null.
    const bool nf = valor(cab, "NUM_NF").toInt() > 0 && texto(cab, "GERA_NF") == u"S";
    const QVariant codFil = valor(cab, "COD_FIL");
    // The header's branch counts first, which postaPedido may have replaced with the customer's; a
    // missing or zero one falls back to a.filial.
    const int divisao = codFil.isValid() && codFil.toInt() != 0 ? codFil.toInt() : a.filial;
    const QString integracao = texto(cab, "CODIGOINTEGRACAORY");
    // Twenty characters pass and 21 throw, which rolls the part back and reports the order through
    // falhaPedido.
    if (integracao.size() > 20)
        throw Error(
            QStringLiteral("CODIGOINTEGRACAORY: o texto tem %1 caracteres; o campo aceita 20.")
                .arg(integracao.size()));
    // Read once, so that the registration, capture and cancellation times of the order are
    // identical.
    const QDateTime agora = db_.serverDateTime();
    const QVariant nada;
    // Values are bound by position, so a new column needs its value at the same place in the list;
    // FLAG and ORIGEM_PED are literals and take none. DATA is the day of the capture, while the
    // sale's own moment goes to DT_CADASTRO_PDA. copiasDoMesmoDia finds the order again by DATA,
    // ID_PDA, COD_PEDIDO_PDA and COD_CLI.
    db_.exec(
        QStringLiteral(
            "UPDATE PV_PEDIDO SET COD_DIV = ?, COD_CLI = ?, DATA = ?, VR_CUSTO = ?, VR_PEDIDO = ?, "
            "VR_COMISSAO = ?, DT_VECTO = ?, COD_VEND = ?, SITUACAO = ?, MOTIVO_CANCEL = ?, "
            "USUARIO_CANCEL = ?, DATA_HORA_CANCEL = ?, FLAG = 'N', USUARIO = ?, OBS = ?, VR_DESC = "
            "?, "
            "DT_ENTREGA = ?, USUARIO_CADASTRO = ?, DATA_HORA_CADASTRO = ?, COD_PAGTO = ?, ID_PDA = "
            "?, "
            "ORIGEM_PED = NULL, DT_CADASTRO_PDA = ?, COD_PEDIDO_PDA = ?, DT_SINCRONIZACAO_PDA = ?, "
            "TIPO_MOVTO = ?, COD_ENDERECO = ?, PED_BLOQUEADO_TPMOVTO = ?, DT_CAPTURA_PDA = ?, "
            "GERAUTNF = ?, NF = ?, SERIE = ?, COD_FIL_NF = ?, CODIGOINTEGRACAORY = ?, "
            "VLR_TOTVERBA = ?, TIPO_CALC_FRETE = ? WHERE COD_EMP = ? AND COD_PED = ?"),
        {divisao,
         cliente,
         meiaNoite(estado_.hoje),
         ArredondaValor(parte.totais.custo, 2),
         dualSemBonus ? valor(cab, "VLR_TOTBRUTO") : QVariant(valorPedido),
         comissao,
         meiaNoite(vencimento),
         estado_.CodVendedorPDA,
         situacao,
         cancelado ? QVariant(kMotivoCancelamento) : nada,
         cancelado ? QVariant(a.nomeVendedor) : nada,
         cancelado ? QVariant(agora) : nada,
         a.dados.usuario,
         obs,
         desconto,
         meiaNoite(entrega),
         a.nomeVendedor,
         agora,
         pagto,
         a.dados.idPda,
         dataHora(cab, "DATA_VENDA", "HORA_CAD"),
         valor(cab, "COD_PED"),
         dataHora(cab, "DATA_SINC", "HORA_SINC"),
         tipoOp != 0 ? tipoOp : 1,
         endereco.codEndereco > 0 ? QVariant(endereco.codEndereco) : nada,
         bloqueado,
         agora,
         parte.pedido.tipoVenda,
         nf ? valor(cab, "NUM_NF") : nada,
         nf ? QVariant(SerieNFFilial(db_, empresa, a.filial)) : nada,
         nf ? QVariant(a.dados.habProntaEntrega == u"S" ? a.filial : a.dados.filial) : nada,
         integracao.isEmpty() ? nada : QVariant(integracao),
         valor(cab, "VLR_TOTVERBA"),
         invoicing::RetornaFreteUF(db_, endereco.uf) > 0 ? 1 : 0,
         empresa,
         parte.numero});
    // Uses the branch under which the entry was made, not the current one, and runs after the
    // part's items were added to the invoice.
    if (parte.lanc > 0)
        invoicing::AtualizaLivroSaidaPorLanc(db_, empresa, parte.filialLanc, parte.lanc);
    // Needs both ready delivery and a payment condition that SP_ERP_CONS_CPG_COBRANCA accepted in
    // the first part. With an invoice the title takes its number and VR_NF; without one, the
    // order's number and net value.
    if (a.dados.habProntaEntrega == u"S" && parte.geraTitulo)
        GravaTituloProntaEntrega(
            db_,
            {.empresa = empresa,
             .filial = a.filial,
             .titulo = nf ? valor(cab, "NUM_NF").toInt() : parte.numero,
             .tipo = notaDoPda(cab) ? QStringLiteral("NF") : QStringLiteral("PD"),
             .serie = notaDoPda(cab) ? SerieNFFilial(db_, empresa, a.filial) : QStringLiteral("0"),
             .cliente = cliente,
             .data = valor(cab, "DATA_VENDA").toDate(),
             .valor = nf ? valor(cab, "VR_NF").toDouble() : valorPedido,
             .condicao = pagto,
             .entrega = entrega,
             .usuario = a.dados.usuario});
    if (c.modoBonificacao())
        InserePedidoBonificacao(db_, empresa, parte.numero);
    // The status row once the order has its situation.
    if (parte.ultima)
        PRC_INSERT_PV_PEDIDO_STATUS_PED(db_, empresa, parte.numero);
}

} // namespace tarvo::salesforce
