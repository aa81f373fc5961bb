/*
 * Turns a request for one Genexis file into records and, when run as a job, into a file on disk.
 * The checks run first; then the parameters, the manufacturer's CNPJ and the layout version are
 * gathered in a context that every later step reads. The kind of file picks an extract, which
 * returns all its rows, and a record builder, which is fed those rows in parts so that progress
 * and cancel work. Register kinds are tried first and what remains falls through to the sales
 * kinds. Nothing is written before the whole list of records is in memory.
 */
#include "integrations/geracao_genexis.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/records/record_reader.h"
#include "integrations/extratos_genexis.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;
using T = TipoArquivoGenexis;

// Thrown when the company has no parameter row at all, before any layout version is looked up.
const QString kSemVersao = u"Versão do layout não especificado, faça a indicação na rotina"
                           " Genexis-Parâmetros"_s;

// Rows at a time between two looks at the cancel button.
constexpr qsizetype kParte = 500;

// The records of the rows built a part at a time; `cabecalhos` header records start the
// first part and are dropped from the others.
template <class Linha, class Monta>
QList<QByteArray> emPartes(const QList<Linha> &linhas, qsizetype cabecalhos, Monta monta,
                           jobs::JobControl *controle)
{
    // `monta` must return its header records at the front of each part. It sees only its own part,
    // so nothing it counts or groups carries over from one part to the next.
    QList<QByteArray> out;
    // Without rows `monta` is not called, so its header records do not appear either.
    if (linhas.isEmpty())
        return out;
    // The control may be null, as in a direct call to RegistrosArquivoGenexis; the records are
    // then the same, without progress or cancel.
    if (controle)
        controle->setMaximum(static_cast<int>(linhas.size()));
    // With 1200 rows the parts start at 0, 500 and 1000 and hold 500, 500 and 200 rows. If `monta`
    // gives one header and one record per row, the result is 501 + 500 + 200 = 1201 records.
    for (qsizetype i = 0; i < linhas.size(); i += kParte) {
        if (controle)
            controle->checkCancel();
        const QList<Linha> parte = linhas.mid(i, kParte);
        QList<QByteArray> registros = monta(parte);
        // `cabecalhos` must equal the number of header records `monta` produces: a lower number
        // leaves headers in the middle of the file, a higher one drops data records of every part
        // after the first.
        if (i > 0)
            registros.remove(0, cabecalhos);
        out += registros;
        // Progress counts rows, not records, so the last, shorter part brings the sum exactly to
        // the maximum set above.
        if (controle)
            controle->advance(static_cast<int>(parte.size()));
    }
    return out;
}

// The kinds whose builders take a layout version. For the others nullopt keeps Contexto::versao
// empty, and their builders are not given it.
std::optional<ArquivoVersionadoGenexis> versionado(T tipo)
{
    switch (tipo) {
    case T::Vendas:
        return ArquivoVersionadoGenexis::Vendas;
    case T::Clientes:
        return ArquivoVersionadoGenexis::Clientes;
    case T::Estoque:
        return ArquivoVersionadoGenexis::Estoque;
    case T::ForcaVendas:
        return ArquivoVersionadoGenexis::ForcaVendas;
    default:
        return std::nullopt;
    }
}

// The kinds whose extract is filtered by `tiposVenda`, so an empty list is refused beforehand.
// PerdaTroca is not among them: it filters by `tiposTroca`, and an empty list there just gives no
// rows.
bool tiposDeVenda(T tipo)
{
    return tipo == T::Vendas || tipo == T::Pedidos || tipo == T::PrazoVendas;
}

// Holds the request by reference, so it must not outlive the PedidoArquivoGenexis it was made
// from. It is filled by position in RegistrosArquivoGenexis, so the order of the fields matters.
struct Contexto {
    const PedidoArquivoGenexis &p;
    ParametrosGenexis par;
    QString versao;
    QString cnpjFabricante;

    // The dates are passed even when they may not apply; PGER_PERIODO tells the extract whether to
    // filter by them.
    FiltroPeriodoGenexis periodo() const
    {
        return {.PCOD_EMP = p.empresa,
                .PCOD_DIV = p.filial,
                .PDATA_INI = p.inicio,
                .PDATA_FIM = p.fim,
                .PGER_PERIODO = par.gerPeriodo,
                .PCOD_CLI_ATI_INAT = par.envCliAtiInat,
                .POCULTA_CLI = par.ocultaDadosCliente};
    }
    // Shared by the customers' file and the visit plan, so both cover the same customers for the
    // same request.
    SP_ERP_CONS_CLIENTES_GENEXIS_DANONE_Args clientes() const
    {
        return {.PCOD_EMP = p.empresa,
                .PCOD_DIV = p.filial,
                .PDATA_INI = p.inicio,
                .PDATA_FIM = p.fim,
                .PCOD_PES_CLI = par.paramIntCli,
                .PCOD_CLI_ATI_INAT = par.envCliAtiInat,
                .POCULTA_CLI = par.ocultaDadosCliente};
    }
    // Serves both Vendas and Pedidos, which differ only in the builder. `tiposVenda` decides which
    // orders are reported, while `tiposBonificacao` only marks rows among them as bonus.
    QList<VendaGenexis> vendas(db::Database &db) const
    {
        return SP_ERP_CONS_VENDAS_GENEXIS_DANONE(db, {.PCOD_EMP = p.empresa,
                                                      .PCOD_DIV = p.filial,
                                                      .PDT_INI = p.inicio,
                                                      .PDT_FIM = p.fim,
                                                      .PCOD_FAB = p.fabricante,
                                                      .PTIPO_MOVTO = par.tiposBonificacao,
                                                      .PTIPO_MOVTO_VENDA = par.tiposVenda,
                                                      .PINF_PED_CANC = par.infPedCanc,
                                                      .PCOD_CLI_ATI_INAT = par.envCliAtiInat,
                                                      .POCULTA_CLI = par.ocultaDadosCliente});
    }
};

// Receives the kinds that registrosCadastros has no case for, and tells them apart by testing
// `tipo` in turn.
QList<QByteArray> registrosVendas(db::Database &db, const Contexto &c, jobs::JobControl *ctl)
{
    const QString &fab = c.cnpjFabricante;
    if (c.p.tipo == T::Vendas)
        return emPartes(c.vendas(db), 1, [&](const auto &l) {
            return RegistrosVendasGenexis(c.versao, fab, l);
        }, ctl);
    if (c.p.tipo == T::Pedidos)
        return emPartes(c.vendas(db), 1, [&](const auto &l) {
            return RegistrosPedidosGenexis(fab, l);
        }, ctl);
    if (c.p.tipo == T::PerdaTroca)
        return emPartes(SP_ERP_CONS_TROCAS_GENEXIS_DANONE(db, c.p.empresa, c.p.filial,
                                                          c.p.inicio, c.p.fim, c.p.fabricante,
                                                          c.par.tiposTroca),
                        1, [&](const auto &l) { return RegistrosPerdasGenexis(fab, l); }, ctl);
    // Meant for PrazoVendas but reached without a test, so a new kind added to the enum ends here
    // unless it gets its own branch above or a case in registrosCadastros.
    return emPartes(SP_ERP_CONS_PRAZOS_VENDAS_GENEXIS_DANONE(db, c.p.empresa, c.p.filial,
                                                             c.p.inicio, c.p.fim, c.p.fabricante,
                                                             c.par.tiposVenda),
                    1, [&](const auto &l) { return RegistrosPrazosVendasGenexis(fab, l); }, ctl);
}

QList<QByteArray> registrosCadastros(db::Database &db, const Contexto &c, jobs::JobControl *ctl)
{
    const QString &fab = c.cnpjFabricante;
    switch (c.p.tipo) {
    case T::Clientes:
        return emPartes(SP_ERP_CONS_CLIENTES_GENEXIS_DANONE(db, c.clientes()), 1,
                        [&](const auto &l) { return RegistrosClientesGenexis(c.versao, fab, l); },
                        ctl);
    // Stock uses the list `filiais` instead of `filial`, and `inicio` as the base date; `fim`
    // plays no part. The builder gets the same date as the extract, so the records and the
    // balances speak of one day.
    case T::Estoque:
        return emPartes(SP_ERP_CONS_ESTOQUE_GENEXIS_DANONE(db, {.PCOD_EMP = c.p.empresa,
                                                                .PCOD_DIV = c.p.filiais,
                                                                .PCOD_FAB = c.p.fabricante,
                                                                .PDT_BASE = c.p.inicio}),
                        1, [&](const auto &l) {
                            return RegistrosEstoqueGenexis(c.versao, fab, c.p.inicio, l);
                        }, ctl);
    case T::ForcaVendas:
        return emPartes(SP_ERP_CONS_FORCAVENDA_GENEXIS_DANONE(db, c.periodo()), 1,
                        [&](const auto &l) {
                            return RegistrosForcaVendasGenexis(c.versao, fab, l);
                        }, ctl);
    // This builder starts with two header records, hence 2 where the other kinds pass 1.
    case T::Produtos:
        return emPartes(SP_ERP_CONS_PRODUTOS_GENEXIS_DANONE(
                            db, {.PCOD_EMP = c.p.empresa,
                                 .PCOD_DIV = c.p.filial,
                                 .PCOD_FAB = c.p.fabricante,
                                 .PDATA_INI = c.p.inicio,
                                 .PDATA_FIM = c.p.fim,
                                 .PGER_PERIODO = c.par.gerPeriodo}),
                        2, [&](const auto &l) {
                            return RegistrosProdutosGenexis(fab, c.p.hoje, l);
                        }, ctl);
    case T::PlanoVisitacao: {
        const QList<ClienteGenexis> clientes =
            SP_ERP_CONS_CLIENTES_GENEXIS_DANONE(db, c.clientes());
        // The distributor's CNPJ is taken from the first customer, because the plan entries are
        // passed on without the customers' list. The test keeps front() off an empty list; with no
        // customers there are no plan entries and no records.
        const QString dist = clientes.isEmpty() ? QString() : clientes.front().cnpjDist;
        return emPartes(SP_ERP_CONS_PLANO_DE_VISITACAO_GENEXIS_DANONE(db, c.p.empresa, clientes),
                        1, [&](const auto &l) {
                            return RegistrosPlanoVisitaGenexis(fab, dist, c.p.mesServidor, l);
                        }, ctl);
    }
    case T::Equipamentos:
        return emPartes(SP_ERP_CONS_EQUIPEXP_GENEXIS_DANONE(db, c.periodo()), 1,
                        [&](const auto &l) { return RegistrosEquipamentosGenexis(fab, l); }, ctl);
    case T::ObjetivosVendedor:
        return emPartes(SP_ERP_CONS_OBJETIVOS_VENDEDOR_GENEXIS_DANONE(db, c.periodo()), 1,
                        [&](const auto &l) {
                            return RegistrosObjetivosVendedorGenexis(fab, l);
                        }, ctl);
    case T::PrazoClientes:
        return emPartes(SP_ERP_CONS_PRAZOS_CLIENTES_GENEXIS_DANONE(db, c.periodo()), 1,
                        [&](const auto &l) { return RegistrosPrazosClientesGenexis(fab, l); },
                        ctl);
    // Vendas, Pedidos, PerdaTroca and PrazoVendas arrive here.
    default:
        return registrosVendas(db, c, ctl);
    }
}

} // namespace

QList<QPair<int, QString>> FabricantesGenexis(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ?"
                          " AND HAB_PARA_INTG_GENEXIS = 'S' ORDER BY DESCRICAO, COD_FABRIC"_s,
                          {empresa});
    QList<QPair<int, QString>> out;
    // The code stands before the first "-", so code 12 with description "LATICINIOS " is offered
    // as "12-LATICINIOS". Equal descriptions are ordered by code.
    while (q.next())
        out.append({q.value(0).toInt(),
                    q.value(0).toString() + u"-"_s + q.value(1).toString().trimmed()});
    return out;
}

// A missing row gives nullopt, while a row with a null CNPJ gives an empty string.
// RegistrosArquivoGenexis treats both as an empty CNPJ.
std::optional<QString> CnpjFabricanteGenexis(db::Database &db, int empresa, int fabricante)
{
    QSqlQuery q = db.exec(
        u"SELECT CNPJ FROM CE_FABRICANTE WHERE COD_EMP = ? AND COD_FABRIC = ?"_s,
        {empresa, fabricante});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

void ConfereArquivoGenexis(db::Database &db, const PedidoArquivoGenexis &pedido)
{
    // The parameter row comes first because the check of the sales types works on it.
    const std::optional<ParametrosGenexis> par = LeParametrosGenexis(db, pedido.empresa);
    if (!par)
        throw Error(kSemVersao);
    if (tiposDeVenda(pedido.tipo))
        ExigeTiposVendaGenexis(par);
    if (pedido.tipo == T::Estoque && pedido.filiais.isEmpty())
        throw Error(u"Selecione pelo menos uma Filial!"_s);
}

QList<QByteArray> RegistrosArquivoGenexis(db::Database &db, const PedidoArquivoGenexis &pedido,
                                          jobs::JobControl *controle)
{
    // Must stay before the context is built: it throws when the company has no parameter row, and
    // the next statement dereferences that result.
    ConfereArquivoGenexis(db, pedido);
    Contexto c{pedido, *LeParametrosGenexis(db, pedido.empresa), QString(),
               CnpjFabricanteGenexis(db, pedido.empresa, pedido.fabricante).value_or(QString())};
    if (const auto v = versionado(pedido.tipo))
        c.versao = ExigeVersaoLayoutGenexis(db, pedido.empresa, *v);
    return registrosCadastros(db, c, controle);
}

// The job's function captures `pedido` and `caminho` by reference, which relies on jobs::runJob
// being done with it when it returns.
jobs::JobOutcome GeraArquivoGenexis(db::Database &db, const PedidoArquivoGenexis &pedido,
                                    const QString &caminho)
{
    jobs::Job job;
    job.titulo = u"Exportando "_s + QFileInfo(caminho).fileName();
    job.banco = &db;
    // The work goes through `banco`, the connection the job hands over, and not through the outer
    // `db`.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        controle.setStatus(u"Exportando..."_s);
        const QList<QByteArray> registros = RegistrosArquivoGenexis(banco, pedido, &controle);
        // emPartes looks for a cancel only before each part, so one made during the last part is
        // caught here, before the file is touched.
        controle.checkCancel();
        records::writeRecordFile(caminho, registros);
    };
    return jobs::runJob(job);
}

} // namespace tarvo::integrations
