/*
 * Turns the orders of a sales-force file into stored orders and items, all of them or none. The
 * capture function reads and parses the file inside a job and hands the orders to the importer,
 * which cuts them at the item limit, locks the products and then writes piece after piece. Within
 * a piece the header comes first, because the number it returns ties the items to their order. One
 * transaction surrounds the whole loop, and the result is rebuilt from nothing on each retry. The
 * outcome goes back to the caller as log lines.
 */
#include "sales/importacao_forca_vendas.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "invoicing/insercoes_pedido_venda.h"
#include "stock/stock_rules.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::sales {

namespace {

QDateTime meiaNoite(const QDate &dia)
{
    // The file's dates carry no time while the order header takes date-times, so 00:00 is filled
    // in. An invalid date gives an invalid date-time.
    return QDateTime(dia, QTime(0, 0));
}

int limiteItens(db::Database &db)
{
    const int limite = db.scalar(QStringLiteral("SELECT QTD_ITEM_PED FROM VD_PARAMETRO")).toInt();
    // A null, non-numeric, zero or negative parameter comes out as 0, which divididos() reads as
    // no limit.
    return limite > 0 ? limite : 0;
}

// The file's orders cut at the item limit: each piece is written as one order.
QList<PedidoArquivoFV> divididos(const QList<PedidoArquivoFV> &pedidos, int limite)
{
    QList<PedidoArquivoFV> partes;
    for (const PedidoArquivoFV &p : pedidos) {
        // An order without items also passes here and stays one piece; the loop below would yield
        // no piece for it and drop it from the import.
        if (limite <= 0 || p.itens.size() <= limite) {
            partes.append(p);
            continue;
        }
        // With a limit of 10, an order of 25 items gives pieces starting at 0, 10 and 20, with 10,
        // 10 and 5 items; mid() stops at the end of the list. The step is above zero because
        // limits of 0 or less were handled above, so the loop ends.
        for (qsizetype i = 0; i < p.itens.size(); i += limite) {
            // Copying the whole order carries the header fields to each piece; only the item list
            // is replaced.
            PedidoArquivoFV parte = p;
            parte.itens = p.itens.mid(i, limite);
            partes.append(parte);
        }
    }
    return partes;
}

QList<int> produtosDe(const QList<PedidoArquivoFV> &pedidos)
{
    QList<int> produtos;
    for (const PedidoArquivoFV &p : pedidos)
        for (const ItemArquivoFV &i : p.itens)
            produtos.append(i.produto);
    // std::unique drops neighbouring duplicates only, so the sort must come first. It also fixes
    // the ascending order in which the codes are handed over for locking: 7, 3, 7 becomes 3, 7.
    std::sort(produtos.begin(), produtos.end());
    produtos.erase(std::unique(produtos.begin(), produtos.end()), produtos.end());
    return produtos;
}

double totalDe(const PedidoArquivoFV &p)
{
    // Each line is rounded before it is added, so the total is a sum of line amounts in cents.
    // Three lines of 1.25 x 1.27 = 1.5875 count as 1.59 each and give 4.77, where rounding only
    // the sum 4.7625 would give 4.76.
    double total = 0;
    for (const ItemArquivoFV &i : p.itens)
        total += ArredondaValor(i.quantidade * i.valorUnitario, 2);
    return ArredondaValor(total, 2);
}

QByteArray conteudoDe(const QString &caminho)
{
    QFile arquivo(caminho);
    // The isFile() test also refuses a directory, with the same message as a missing or unreadable
    // file.
    if (!QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Arquivo não encontrado"));
    // The size is checked before readAll(), so an oversized file is not loaded into memory. A file
    // exactly at the maximum is accepted.
    if (arquivo.size() > kTamanhoMaximoArquivoFV)
        throw Error(QStringLiteral("Arquivo maior que %1 MB.")
                        .arg(kTamanhoMaximoArquivoFV / (1024 * 1024)));
    return arquivo.readAll();
}

} // namespace

SP_ERP_INT_PEDIDO_Result SP_ERP_INT_PEDIDO(db::Database &db, const SP_ERP_INT_PEDIDO_Args &args)
{
    // A null scalar means that no row matched. Both lookups run before the transaction opens, so a
    // refused header has written nothing.
    if (db.scalar(QStringLiteral("SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                  {args.PCOD_EMP, args.PCOD_CLI})
            .isNull())
        throw Error(QStringLiteral("Cliente %1 não cadastrado.").arg(args.PCOD_CLI));
    // A seller the file names must be one of the company's, or the order's commission goes to
    // nobody; an order without a seller (0) stays as the file has it.
    if (args.PCOD_VEND != 0 &&
        db.scalar(QStringLiteral("SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? AND "
                                 "COD_VEND = ?"),
                  {args.PCOD_EMP, args.PCOD_VEND})
            .isNull())
        throw Error(QStringLiteral("Vendedor %1 não cadastrado.").arg(args.PCOD_VEND));
    invoicing::SP_ERP_INSERE_PV_PEDIDO_Args h;
    h.PCOD_EMP = args.PCOD_EMP;
    h.PCOD_DIV = args.PCOD_DIV;
    h.PCOD_CLI = args.PCOD_CLI;
    h.PCOD_VEND = args.PCOD_VEND;
    h.PCOD_PAGTO = args.PCOD_PAGTO;
    h.PDATA = meiaNoite(args.PDATA);
    h.PDT_ENTREGA = meiaNoite(args.PDT_ENTREGA);
    h.PDATA_HORA_CADASTRO = meiaNoite(args.PDatCad);
    h.PSITUACAO = QStringLiteral("A");
    h.PFLAG = QStringLiteral("N");
    h.POBS = args.POBS.trimmed();
    h.PUSUARIO = args.PUSUARIO.trimmed();
    h.PUSUARIO_CADASTRO = args.PUSUARIO.trimmed();
    // The total comes from the caller and is not checked against the items, which are not written
    // yet at this point.
    h.PVR_PEDIDO = args.PVR_PEDIDO;
    h.PVR_DESC = 0.0;
    // When the importer calls, its own transaction is already open around this one, and the order
    // lasts only if that outer commit is reached.
    db::Transaction tx(db);
    const int numero = invoicing::SP_ERP_INSERE_PV_PEDIDO(db, h).PCOD_PED;
    tx.commit();
    return {.PCOD_PED = numero};
}

void SP_ERP_INT_PEDITEM(db::Database &db, const SP_ERP_INT_PEDITEM_Args &args)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                                         "COD_PROD = ?"),
                          {args.PCOD_EMP, args.PCOD_PROD});
    // The lookup serves two ends: no row refuses the product, and a row supplies the unit, so the
    // file's item needs none of its own.
    if (!q.next())
        throw Error(QStringLiteral("Produto %1 não cadastrado.").arg(args.PCOD_PROD));
    const QString unidade = q.value(0).toString().trimmed();
    // Rounding comes before the check below, so a quantity of 0.0004 becomes 0.000 and is refused
    // instead of being stored as an item of zero.
    const double qtd = ArredondaValor(args.PQTD, 3);
    const double unitario = ArredondaValor(args.PVR_UNIT, 2);
    if (qtd <= 0)
        throw Error(QStringLiteral("Quantidade do produto %1 deve ser maior que zero.")
                        .arg(args.PCOD_PROD));
    invoicing::SP_ERP_INSERE_PV_PED_ITEM_Args i;
    i.PCOD_EMP = args.PCOD_EMP;
    i.PCOD_PED = args.PCOD_PED;
    i.PITEM = args.PITEM;
    i.PCOD_PROD = QString::number(args.PCOD_PROD);
    i.PUNID = unidade;
    i.PQTD = qtd;
    i.PQTD_SOLIC = qtd;
    i.PVR_UNIT = unitario;
    i.PDESCONTO = 0.0;
    // The total is built from the rounded figures that are stored beside it: 2.345 x 1.50 = 3.5175
    // is stored as 3.52.
    i.PVR_TOTAL = ArredondaValor(qtd * unitario, 2);
    i.PCANCELADO = QStringLiteral("N");
    i.PTIPO_OPER = QStringLiteral("VDA");
    i.PCOD_FIL_EST_FISICO = args.PCOD_FIL;
    invoicing::SP_ERP_INSERE_PV_PED_ITEM(db, i);
}

ResultadoImportacaoFV ImportaPedidosForcaVendas(db::Database &db, const ImportacaoForcaVendas &dados,
                                                jobs::JobControl *controle)
{
    ResultadoImportacaoFV resultado;
    db::runWithRetries(db, [&] {
        // The block may run more than once. Without this reset, order numbers and log lines of a
        // rolled-back attempt would stay in the result.
        resultado = {};
        db::Transaction tx(db);
        const QList<PedidoArquivoFV> partes = divididos(dados.pedidos, limiteItens(db));
        // Every product of the file before the first order: two imports wait, never cross.
        stock::lockStockRows(db, dados.empresa, produtosDe(partes));
        // Progress counts the pieces to be written, not the orders of the file: one order cut in
        // three counts as 3.
        if (controle)
            controle->setMaximum(int(partes.size()));
        for (const PedidoArquivoFV &p : partes) {
            // A cancel is looked for only between pieces, before the next header is written;
            // leaving the loop here skips the commit below.
            if (controle)
                controle->checkCancel();
            const int numero = SP_ERP_INT_PEDIDO(db, {.PCOD_EMP = dados.empresa,
                                                      .PCOD_DIV = dados.filial,
                                                      .PCOD_CLI = p.cliente,
                                                      .PDATA = p.data,
                                                      .PCOD_VEND = p.vendedor,
                                                      .POBS = p.observacao,
                                                      .PDT_ENTREGA = p.entrega,
                                                      .PDatCad = p.data,
                                                      .PCOD_PAGTO = p.condicaoPagamento,
                                                      .PVR_PEDIDO = totalDe(p),
                                                      .PUSUARIO = dados.usuario})
                                   .PCOD_PED;
            resultado.log.append(QStringLiteral("Captura do pedido %1").arg(numero));
            // Numbering starts again for each piece, so the items of an order cut in two run from
            // 1 in both orders.
            int item = 0;
            for (const ItemArquivoFV &i : p.itens)
                SP_ERP_INT_PEDITEM(db, {.PCOD_EMP = dados.empresa,
                                        .PCOD_FIL = dados.filial,
                                        .PCOD_PED = numero,
                                        .PITEM = ++item,
                                        .PCOD_PROD = i.produto,
                                        .PQTD = i.quantidade,
                                        .PVR_UNIT = i.valorUnitario});
            resultado.pedidos.append(numero);
            if (controle)
                controle->advance();
        }
        // This is the only commit of the whole file, reached after the last piece.
        tx.commit();
    });
    return resultado;
}

CapturaForcaVendas CapturaArquivoForcaVendas(db::Database &db, const QString &caminho, int empresa,
                                             int filial, const QString &usuario)
{
    const QString nome = QFileInfo(caminho).fileName();
    CapturaForcaVendas captura;
    captura.log.append(QStringLiteral("Iniciando captura do arquivo ") + nome);
    ResultadoImportacaoFV resultado;
    jobs::Job job;
    job.titulo = QStringLiteral("Captura do arquivo ") + nome;
    job.banco = &db;
    // The lambda holds references to local variables, among them the result read after runJob().
    // The import uses the connection passed to it as `banco`, not the outer `db`.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        controle.setStatus(QStringLiteral("Aguarde ..."));
        // Reading and parsing happen inside the job, so a file refused there ends as a failed job,
        // whose message is logged below.
        const ImportacaoForcaVendas dados{.empresa = empresa,
                                          .filial = filial,
                                          .usuario = usuario,
                                          .pedidos = LeArquivoForcaVendas(conteudoDe(caminho))};
        resultado = ImportaPedidosForcaVendas(banco, dados, &controle);
    };
    const jobs::JobOutcome fim = jobs::runJob(job);
    // The result is copied only from a completed job, so orders that were rolled back do not reach
    // the caller.
    if (fim.concluido()) {
        captura.capturado = true;
        captura.pedidos = resultado.pedidos;
        captura.log += resultado.log;
        captura.log.append(
            QStringLiteral("Total de registros Capturados %1").arg(resultado.pedidos.size()));
        captura.log.append(QStringLiteral("Arquivo %1 capturado com sucesso").arg(nome));
        return captura;
    }
    captura.log.append(QStringLiteral("Erro na captura do arquivo ") + nome);
    // A failure adds its reason; a cancel has none and gets just the two lines around this one.
    if (fim.falhou())
        captura.log.append(fim.mensagem);
    captura.log.append(QStringLiteral("Captura cancelada"));
    return captura;
}

} // namespace tarvo::sales
