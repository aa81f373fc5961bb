/*
 * Generates the offline data of each selected handheld and records what was sent. DistribuiPdas
 * checks the user's right, picks the handhelds, and runs geraArquivosPda once or twice for each.
 * That function resolves the data set and goes to geraWindows (one XML document, uploaded) or
 * geraPalm (table files, packed locally). A Corrida carries the connection, options, log and
 * faults through these steps, so a failed section or refused upload becomes text in the result
 * while the run goes on. RegistraDistribuicaoPda comes last on both paths, and local files are
 * deleted only after it returns.
 */
#include "salesforce/distribution/geracao_pda.h"

#include "framework/app/job_runner.h"
#include "framework/app/rights.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "sales/saldo_verba_vendedor.h"
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/distribution/pacote_palm.h"
#include "salesforce/distribution/pacote_xml_conjunto_parcial.h"
#include "salesforce/distribution/pacote_xml_conjunto_total.h"
#include "salesforce/distribution/pacote_xml_fontes.h"
#include "salesforce/distribution/pacote_xml_registro_envio.h"
#include "salesforce/distribution/tabelas_palm.h"
#include "salesforce/shared/roravarevid_util.h"
#include "salesforce/shared/rotinas_pda.h"
#include "salesforce/tdm_monitor_distrib.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Used both as a kind the user can choose and as the kind of the second pass in DistribuiPdas,
// which also leaves it in tipoFinal.
const QString kParcial = u"PDA-Todos+Win-Parcial"_s;

// A NULL column comes out as an empty string, so callers test for empty and not for null.
QString texto(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString().trimmed();
}

// Used for the log title, so that the user information in the service address does not reach the
// log. An address that QUrl cannot parse, or that has no user information, comes back exactly as
// given.
QString semCredenciais(const QString &url)
{
    QUrl u(url);
    if (!u.isValid() || u.userInfo().isEmpty())
        return url;
    u.setUserInfo(QString());
    return u.toString();
}

// A missing registry value becomes an empty string and therefore means that the files are deleted.
// The comparison is case-sensitive: "s" does not keep them.
bool mantemArquivos()
{
    return registryRead(chaveSistemaTarvo(), u"AfvMantemArquivosPda"_s)
               .value_or(QVariant())
               .toString()
               .trimmed() == u"S"_s;
}

// Keeps a multi-line fault to one entry line in the result; text without a line break is returned
// whole, trimmed.
QString primeiraLinha(const QString &t)
{
    return t.section(u'\n', 0, 0).trimmed();
}

// Which set a kind runs on a device.
QString conjuntoDoTipo(const QString &tipo, const QString &tipoSo)
{
    const QString t = tipo.trimmed();
    // The combined partial kind depends on the device: with tipoSo "P" it gives TOTAL here, with
    // "W" it falls through to PARCIAL below. The other kinds give the same set on any device.
    if (t == u"PDA-Todos" || t == u"Win-Total" || t == u"PDA-Todos+Win-Total" ||
        (tipoSo == u"P" && t == kParcial))
        return u"TOTAL"_s;
    if (t == u"Win-Parcial" || t == kParcial)
        return u"PARCIAL"_s;
    if (t == u"PDA-Configurações")
        return u"CONFIG"_s;
    // An unknown kind has no set; geraArquivosPda then generates nothing but still lists the
    // execution.
    return QString();
}

// Both fields stay empty when the company has no configuration row.
struct Servico {
    QString url;
    QString id;
};

// The state of one distribution: its options, the service, the collected log and faults.
struct Corrida {
    // The two references must outlive the run. DistribuiPdas fills this aggregate by position, so
    // a field added or moved here has to be matched there.
    db::Database &db;
    const OpcoesDistribuicao &o;
    // Fixed once per run, so that file names, stamps, query dates and records agree even when the
    // run passes midnight or a minute change.
    QDateTime quando;
    Servico servico;
    QString pastaPalm;
    bool mantem = false;
    ResultadoDistribuicao r;

    // Both values go through a single arg call, so a percent sign followed by a digit inside the
    // fault text is not taken for a placeholder.
    void erro(const PdaDistribuicao &pda, const QString &t)
    {
        r.erros << u"PDA %1: %2"_s.arg(pda.idPda, t);
    }
    // Adds to the newest log node, so a node must exist already. DistribuiPdas appends one for the
    // handheld before it generates anything.
    void linha(const QString &legenda, int quantidade)
    {
        r.log.last().filhos << u"%1: %2"_s.arg(legenda.trimmed()).arg(quantidade);
    }
    void linhas(const QList<LinhaLogSecao> &log)
    {
        for (const LinhaLogSecao &l : log)
            linha(l.legenda, l.quantidade);
    }
};

// The result of the removal is ignored: a file that is absent or cannot be deleted does not turn a
// finished distribution into a fault.
void apaga(const QString &caminho)
{
    QFile::remove(caminho);
}

// ---------------------------------------------------------------- Windows

struct PacoteEscrito {
    // These flags decide which bookkeeping procedures RegistraDistribuicaoPda runs for the pack.
    // They say that rows went out, not just that the section ran.
    bool produtos = false;
    bool clientes = false;
    bool listaPrecos = false;
    QList<int> preClientes;
};

// Writes the sections of one set and reports what they held. TOTAL can set the products, customers
// and pre-registered customers; the other sets can only set the price list, so their record never
// touches product or customer bookkeeping.
PacoteEscrito escreveSecoesXml(Corrida &c, PacoteXml &pacote, const PdaParcialXml &p,
                               const QString &conjunto)
{
    PacoteEscrito e;
    if (conjunto == u"TOTAL") {
        const ResultadoConjuntoTotalXml t = EscreveConjuntoTotalXml(c.db, pacote, p.pda);
        c.linhas(t.log);
        e.produtos = t.produtos > 0;
        e.clientes = t.clientes > 0;
        e.preClientes = t.windows.preClientesEnviados;
    } else {
        const ResultadoConjuntoParcialXml s = conjunto == u"PARCIAL"
                                                  ? EscreveConjuntoParcialXml(c.db, pacote, p)
                                                  : EscreveConfiguracaoXml(c.db, pacote, p);
        c.linhas(s.log);
        e.listaPrecos = s.listaPrecosComLinhas;
        // A product whose stock could not be read is reported one by one; the document is still
        // finished and sent.
        for (const QString &produto : s.avisos)
            c.r.erros << u"PDA %1: Estoque do produto %2 não pôde ser lido."_s.arg(p.pda.idPda,
                                                                                   produto);
    }
    return e;
}

// The copy to the seller's web area answers like any operation; a refusal is a fault logged,
// the pack itself has arrived.
void copiaAreaWeb(Corrida &c, RORAVArevid_Util &cliente, const PdaDistribuicao &pda,
                  const QString &nome)
{
    // Both names stay empty for a pack other than the two tested below, and the service is called
    // with them empty.
    QString pacote, web;
    if (nome == u"XMLPACKTOTAL.XML")
        pacote = u"TOTAL"_s, web = u"WEBTOTAL"_s;
    else if (nome == u"XMLPACKPARC.XML")
        pacote = u"PARC"_s, web = u"WEBPARC"_s;
    const QString resposta =
        cliente.CopiaArquivosVendedorWeb(c.servico.url, c.servico.id, pda.ftpSincron, pacote, web);
    if (resposta.trimmed() != SucessoWebServicePda())
        c.erro(pda, u"Erro na execução da copia dos arquivos : "_s + resposta.trimmed());
}

// Builds the XML document, uploads it, then records it, in that order: a refused upload returns
// before the record, so a later run starts with nothing marked as sent. Results go back through
// exec, which the caller appends to the list.
void geraWindows(Corrida &c, const PdaDistribuicao &pda, const QString &tipo,
                 const QString &conjunto, ExecucaoPda &exec)
{
    const PdaParcialXml p = LePdaParcialXml(c.db, c.o.empresa, pda.idPda, c.quando.date());
    const QString nome = NomeArquivoPacoteXml(tipo);
    exec.arquivo = CaminhoPastaGravada(pda.pastaXml, nome, u"DIRTEMPDOWNLOADPDB (Cadastro PDAs)"_s);
    PacoteXml pacote(exec.arquivo, true);
    pacote.AbreArquivoXml();
    const PacoteEscrito escrito = escreveSecoesXml(c, pacote, p, conjunto);
    // Faults gathered while writing are logged by their first line and do not stop the upload.
    for (const QString &falha : pacote.erros())
        c.erro(pda, primeiraLinha(falha));
    pacote.FechaArquivoXml();
    // What was written, as written: another run of the same handheld may already have
    // replaced or deleted the file.
    const QByteArray conteudo = pacote.texto();
    const std::unique_ptr<RORAVArevid_Util> cliente = CriaRORAVArevidUtil();
    const QString envio = cliente->EnviaArquivo(c.servico.url, c.servico.id, pda.ftpSincron,
                                                conteudo, nome.toUpper());
    if (envio.trimmed() != SucessoWebServicePda()) {
        // Nothing is recorded as sent; the file stays for a look.
        c.erro(pda,
               u"O envio do arquivo %1 foi recusado: %2"_s.arg(nome.toUpper(), envio.trimmed()));
        return;
    }
    exec.enviado = true;
    // Runs only after the pack was accepted. A refused copy is logged, while enviado stays true
    // and the pack is still recorded.
    if (pda.zavodivadaz == u"S")
        copiaAreaWeb(c, *cliente, pda, nome.toUpper());
    // The short name becomes part of the record's key: XMLPACKTOTAL.XML gives TOTAL, stored as
    // PCT_TOTAL. Any other file name is recorded as PACK.
    const QString pacoteTipo = nome.toUpper() == u"XMLPACKTOTAL.XML"  ? u"TOTAL"_s
                               : nome.toUpper() == u"XMLPACKPARC.XML" ? u"PARC"_s
                                                                      : u"PACK"_s;
    exec.registrado = RegistraDistribuicaoPda(c.db, {.empresa = c.o.empresa,
                                                     .idPda = pda.idPda,
                                                     .data = c.quando.date(),
                                                     .pacote = pacoteTipo,
                                                     .carimbo = CarimboPacotePalm(c.quando),
                                                     .filialProntaEntrega = pda.filProntaEntrega,
                                                     .habProntaEntrega = pda.habProntaEntrega,
                                                     .produtos = escrito.produtos,
                                                     .clientes = escrito.clientes,
                                                     .listaPrecos = escrito.listaPrecos,
                                                     .preClientesEnviados = escrito.preClientes});
    // Not reached after a refused upload, nor when recording throws, so in both cases the file
    // remains on disk.
    if (!c.mantem)
        apaga(exec.arquivo);
}

// ---------------------------------------------------------------- Palm

struct TabelasPalm {
    // Holds just the tables whose section succeeded. geraPalm uses the list twice: to choose what
    // enters the pack and to delete the files afterwards.
    QList<TabelaPalm> escritas; // in the order written
    bool produtos = false, clientes = false, listaPrecos = false;
};

// Writes the Palm table files of one handheld, section by section, and notes in t_ what succeeded.
// It keeps references to the run, the handheld and its parameters, so all three must outlive it;
// geraPalm holds them in the same scope.
class GeracaoPalm {
public:
    GeracaoPalm(Corrida &c, const PdaDistribuicao &pda, const PdaParcialXml &p)
        : c_(c), pda_(pda), p_(p), dm_(c.db)
    {
        dm_.DefinePasta(c.pastaPalm);
    }

    // Meant for one call per object: t_ is not cleared, so a second call would add to the tables
    // of the first. An unknown set writes nothing and returns an empty result.
    TabelasPalm gera(const QString &conjunto)
    {
        if (conjunto == u"TOTAL")
            total();
        else if (conjunto == u"PARCIAL")
            parcial();
        else if (conjunto == u"CONFIG")
            configuracao();
        return t_;
    }

    QString caminho(TabelaPalm tabela) const
    {
        return dm_.CaminhoTabela(layoutTabelaPalm(tabela).arquivo());
    }

private:
    // Runs a section: on success its tables count as written and, by `log`, its line is added
    // ("sempre": even when it failed, with 0).
    int secao(const QString &legenda, const QString &textoErro, QList<TabelaPalm> tabelas,
              bool sempre, bool comLinhas, const std::function<int()> &escreve)
    {
        // A thrown exception leaves n at 0 and is logged as a fault, and the next section still
        // runs. One broken query therefore costs its own tables and not the whole pack.
        int n = 0;
        bool ok = true;
        try {
            n = escreve();
            // Reached only after the writer returned, so a table whose writing broke off halfway
            // is not packed. Sections with two tables succeed or drop out together.
            t_.escritas += tabelas;
        } catch (const std::exception &e) {
            ok = false;
            c_.erro(pda_, textoErro + u" - "_s + errorMessage(e));
        }
        // Two switches decide on the line. Customers (sempre true) show "Clientes: 0" after a
        // failure; products (comLinhas true) show no line for 0 rows, although their table still
        // counts as written and is packed.
        if (!legenda.isEmpty() && (sempre || ok) && (!comLinhas || n > 0))
            c_.linha(legenda, ok ? n : 0);
        return ok ? n : 0;
    }
    int emp() const { return p_.pda.empresa; }
    int vend() const { return p_.pda.vendedor; }

    void total();
    void historico();
    void parcial();
    void configuracao();

    Corrida &c_;
    const PdaDistribuicao &pda_;
    const PdaParcialXml &p_;
    TdmMonitorDistrib dm_;
    TabelasPalm t_;
};

void GeracaoPalm::total()
{
    using T = TabelaPalm;
    secao(u"Classes"_s, u"Erro na geração das Classes"_s, {T::Classes}, true, false, [&] {
        const db::RowSet f = SP_ERP_CONSPDA_CLASSE(c_.db, emp());
        dm_.GravaClasses(f);
        return int(f.size());
    });
    secao(u"Cidades"_s, u"Erro na geração das Cidades"_s, {T::Cidades}, true, false, [&] {
        const db::RowSet f = SP_ERP_CONSPDA_CIDADES(c_.db, emp());
        dm_.GravaCidades(f);
        return int(f.size());
    });
    secao(u"Condição de Pagamento"_s, u"Erro na geração da Cond. Pagto"_s, {T::CondPagto}, true,
          false, [&] {
              const db::RowSet f = SP_ERP_CONSPDA_CONDPAGTO(c_.db, emp());
              dm_.GravaCondPagto(f);
              return int(f.size());
          });
    // True only when at least one product row is distributed, which later triggers the product
    // bookkeeping. An empty or failed section leaves it false.
    t_.produtos =
        secao(u"Produtos"_s, u"Erro na geração do Produtos"_s, {T::Produtos}, false, true, [&] {
            const db::RowSet f =
                ConsultaProdutos(c_.db, {.empresa = emp(),
                                         .vendedor = vend(),
                                         .filial = pda_.filProntaEntrega,
                                         .tipo = u"P"_s,
                                         .habProntaEntrega = pda_.habProntaEntrega,
                                         .prodVincLstPreco = p_.pda.prodVincLstPreco,
                                         .habEstoqFil = p_.habEstoqFil});
            dm_.GravaProdutos(f, p_.pda.sincProdNegZerado, pda_.habVlrCompra);
            // The count applies the same sincProdNegZerado option that GravaProdutos received, so
            // the log and the flag follow the distributed rows and not the raw query result.
            return int(LinhasProdutosDistribuidas(f, p_.pda.sincProdNegZerado).size());
        }) > 0;
    // The tax texts and the fiscal treatment go in the pack together.
    secao(u"Tratamento Fiscal"_s, u"Erro na geração do Tramemtno Fiscal"_s,
          {T::NfAliq, T::TratFiscal}, false, true, [&] {
              // Only the fiscal treatment rows are counted. With none of them the log shows no
              // line, even if tax texts were written, and both tables still enter the pack.
              dm_.GravaAliquotas(SP_ERP_CONSNF_ALIQ(c_.db, emp()));
              const db::RowSet f = SP_ERP_CONS_TRAT_FISCAL(c_.db, emp(), pda_.tratFiscForaEstado);
              dm_.GravaTratamentoFiscal(f);
              return int(f.size());
          });
    t_.clientes =
        secao(u"Clientes"_s, u"Erro na geração dos Clientes"_s, {T::Clientes}, true, false, [&] {
            const db::RowSet f = SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(
                c_.db, emp(), pda_.idPda, pda_.habPalmGerente.trimmed(), c_.quando.date());
            dm_.GravaClientes(f);
            return int(f.size());
        }) > 0;
    historico();
    secao(u"Roteiro de Visitas"_s, u"Erro na geração do Roteiro de Visita"_s, {T::RoteiroVisita},
          false, false, [&] {
              const db::RowSet f = SP_ERP_CONSPDA_ROTEIRO_VISITA(c_.db, emp(), vend());
              dm_.GravaRoteiroVisita(f);
              return int(f.size());
          });
}

// A Palm handheld receives the last orders of each customer (kind 0) only.
void GeracaoPalm::historico()
{
    const int n = p_.pda.qtdPedFat;
    // An unset history kind becomes -1 and is skipped like any kind other than 0. The number of
    // orders per customer must lie between 1 and 8; otherwise no order table is written and no
    // line is logged.
    if (p_.pda.tipoHistoricoVendas.value_or(-1) != 0 || n < 1 || n > 8)
        return;
    int pedidos = 0;
    // The writer returns 1 for success, whatever the number of orders, so ok tells a handheld
    // without orders from a failed section. The caption is empty because two lines are added
    // below, from counts that secao does not know.
    const bool ok =
        secao(QString(), u"Erro na geração dos Pedidos"_s,
              {TabelaPalm::PedVenda, TabelaPalm::PedVendaItem}, false, false, [&] {
                  dm_.AbreHistoricoPedidos();
                  const db::RowSet ultimos =
                      ConsultaUltimosPedidosClientes(c_.db, emp(), vend(), n);
                  for (qsizetype i = 0; i < ultimos.size(); ++i) {
                      const QList<int> codigos = CodigosUltimosPedidos(ultimos, i, n);
                      // Customers without order codes are skipped, so the order query never gets
                      // an empty list.
                      if (codigos.isEmpty())
                          continue;
                      const db::RowSet ped = SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(
                          c_.db, emp(), ultimos.value(i, u"COD_CLI"_s).toInt(), codigos);
                      // Writes the orders and their items.
                      dm_.GravaPedidos(ped);
                      pedidos += int(ped.size());
                  }
                  dm_.FechaHistoricoPedidos();
                  return 1;
              }) > 0;
    // After a failure both lines show 0, even when some customers had already been written,
    // because neither order table is packed.
    c_.linha(u"Pedidos"_s, ok ? pedidos : 0);
    c_.linha(u"Itens dos Pedidos"_s, ok ? dm_.ItensHistorico() : 0);
}

// Writes the tables of prices, credit, allowance and open titles, then the configuration as well.
// A partial pack therefore contains everything a CONFIG pack does, whereas total() leaves the
// configuration out.
void GeracaoPalm::parcial()
{
    using T = TabelaPalm;
    t_.listaPrecos =
        secao(u"Produtos na Lista de Preços"_s, u"Erro na geração da Lista de Preços"_s,
              {T::LstPrcProdutos}, true, false, [&] {
                  const db::RowSet f = SP_ERP_CONSPDA_LSTPRCPROD(
                      c_.db, emp(), vend(), pda_.filProntaEntrega, pda_.habProntaEntrega);
                  dm_.GravaListaPrecoProdutos(f);
                  return int(f.size());
              }) > 0;
    secao(u"Produtos na Lista de Preços Prom. Crit. Qtd"_s,
          u"Erro na geração da Lista de Preços Prom. Crit. Qtd"_s, {T::LstPrcItemQtd}, true, false,
          [&] {
              const db::RowSet f = SP_ERP_CONS_ITENS_LSTPRC_ITEMQTD(c_.db, emp());
              dm_.GravaPrecoPorQuantidade(f, p_.desabConfPromCritQtd);
              return int(f.size());
          });
    secao(u"Créd. do Cliente"_s, u"Erro na geração do Créd. do Cliente"_s, {T::CredCli}, true,
          false, [&] {
              const db::RowSet f = ConsultaCreditoClientes(c_.db, emp(), vend(), c_.quando.date());
              dm_.GravaCreditoClientes(f);
              // Counts the entries that CreditoPorCliente yields and not the query rows, so the
              // logged number can differ from the size of f.
              return int(CreditoPorCliente(f).size());
          });
    secao(u"Verba Comercial"_s, u"Erro na geração da Verba Comercial"_s, {T::VerbaComercial}, true,
          false, [&] {
              sales::VerbaComercialVendedor verba;
              // The same object runs the balance query and is then handed to the writer, so the
              // query has to come first.
              const db::RowSet f = verba.ConsultaSaldoVerbaVendedor(c_.db, emp(), vend());
              dm_.GravaVerbaComercial(f, verba, p_.tipoCompVerba, p_.consideraVerbaComercialAfv);
              return int(f.size());
          });
    secao(u"Titulos"_s, u"Erro na geração dos Titulos"_s, {T::PosicFinan}, true, false, [&] {
        const db::RowSet f = SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(c_.db, emp(), pda_.idPda);
        dm_.GravaPosicaoFinanceira(f);
        return int(f.size());
    });
    configuracao();
}

// The configuration and the scheduled synchronisation are packed under one flag.
void GeracaoPalm::configuracao()
{
    secao(u"Configurações"_s, u"Erro na geração das Configurações"_s,
          {TabelaPalm::Config, TabelaPalm::SincAuto}, false, false, [&] {
              const db::RowSet sinc = ConsultaSincAuto(c_.db, emp(), pda_.idPda);
              dm_.GravaSincAuto(sinc);
              const db::RowSet f = SP_ERP_CONS_CONFIG_GERAR_PDB(c_.db, emp(), pda_.idPda);
              dm_.GravaConfig(f);
              // Logged from inside the section, so this line appears above the one for
              // Configurações. It is placed after both writes, so a failure in either leaves both
              // lines out.
              c_.linha(u"Sincronização Automática"_s, int(sinc.size()));
              return int(f.size());
          });
}

// The pack's order of the tables.
const QList<TabelaPalm> &ordemPacote()
{
    using T = TabelaPalm;
    // Sections are generated in another order than they are packed. A table newly written by a
    // section must be added here too: geraPalm adds only tables found in both lists, yet deletes
    // every written one.
    static const QList<TabelaPalm> ordem{
        T::Produtos,       T::NfAliq,       T::TratFiscal,   T::PosicFinan,     T::Clientes,
        T::Classes,        T::PedVenda,     T::PedVendaItem, T::LstPrcProdutos, T::LstPrcItemQtd,
        T::Config,         T::SincAuto,     T::Cidades,      T::CondPagto,      T::CredCli,
        T::VerbaComercial, T::RoteiroVisita};
    return ordem;
}

// Generates the tables, packs them, records the pack and then removes the table files. A pack that
// cannot be started or finished returns before the record.
void geraPalm(Corrida &c, const PdaDistribuicao &pda, const QString &conjunto, ExecucaoPda &exec)
{
    const PdaParcialXml p = LePdaParcialXml(c.db, c.o.empresa, pda.idPda, c.quando.date());
    GeracaoPalm geracao(c, pda, p);
    const TabelasPalm t = geracao.gera(conjunto);
    const QString stamp = CarimboPacotePalm(c.quando);
    // The pack gets its time from the run's moment, held by copy in the lambda, and not from the
    // clock, so it matches the stamp in its name.
    PacotePalm pacote([q = c.quando] { return q; });
    if (pacote.IniciaPacotePalm(c.pastaPalm, NomePacotePalm(c.quando), u"PDBCOMPAC."_s + stamp,
                                "PDBP") > 0) {
        c.erro(pda, u"Erro de início no processo de compactação!"_s);
        return;
    }
    for (TabelaPalm tabela : ordemPacote()) {
        if (!t.escritas.contains(tabela))
            continue;
        const QString arquivo = layoutTabelaPalm(tabela).arquivo();
        const int codigo = pacote.AdicionaArquivoPacotePalm(c.pastaPalm, arquivo, pda.tamanhoBloco);
        // A table that does not enter the pack is logged, and the others still follow. The pack
        // can then be finished and recorded without that table.
        if (codigo != codigo_pacote::Ok)
            c.erro(pda,
                   u"O arquivo %1 não entrou no pacote (código %2)."_s.arg(arquivo).arg(codigo));
    }
    const int fim = pacote.FinalizaPacotePalm();
    // Set before the result is checked, so the execution names the file even when finishing it
    // failed. A pack that could not be started leaves it empty.
    exec.arquivo = c.pastaPalm + u"/"_s + NomePacotePalm(c.quando);
    if (fim != codigo_pacote::Ok) {
        c.erro(pda, u"O pacote %1 não pôde ser gravado (código %2)."_s.arg(NomePacotePalm(c.quando))
                        .arg(fim));
        return;
    }
    exec.enviado = true;
    // The first letter of the set completes the kind: PARCIAL gives PALM_P, stored as PCT_PALM_P.
    // No pre-registered customers are passed, so a Palm pack marks none of them.
    exec.registrado = RegistraDistribuicaoPda(c.db, {.empresa = c.o.empresa,
                                                     .idPda = pda.idPda,
                                                     .data = c.quando.date(),
                                                     .pacote = u"PALM_"_s + conjunto.left(1),
                                                     .carimbo = stamp,
                                                     .filialProntaEntrega = pda.filProntaEntrega,
                                                     .habProntaEntrega = pda.habProntaEntrega,
                                                     .produtos = t.produtos,
                                                     .clientes = t.clientes,
                                                     .listaPrecos = t.listaPrecos});
    // The tables are in the pack; the pack stays for the transfer, which is not done here.
    if (!c.mantem)
        for (TabelaPalm tabela : t.escritas)
            apaga(geracao.caminho(tabela));
}

// ---------------------------------------------------------------- the loop

void geraArquivosPda(Corrida &c, const PdaDistribuicao &pda, const QString &tipo)
{
    ExecucaoPda exec{.idPda = pda.idPda, .conjunto = conjuntoDoTipo(tipo, pda.tipoSo)};
    if (!exec.conjunto.isEmpty()) {
        if (pda.tipoSo == u"W")
            geraWindows(c, pda, tipo, exec.conjunto, exec);
        else
            geraPalm(c, pda, exec.conjunto, exec);
    }
    // Refused and empty generations are listed too. An exception skips this line, so a run that
    // broke off appears in the faults but not in the executions.
    c.r.execucoes << exec;
}

Servico leServico(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT URL_WEBService1, ID_AUTENTICACAO_CLI FROM PDAS_CONFIG"
                          " WHERE COD_EMP = ?"_s,
                          {empresa});
    if (!q.next())
        return {};
    return {texto(q, 0), texto(q, 1)};
}

} // namespace

// The names are compared literally in conjuntoDoTipo, PesquisaPdas and PassoProgressoDistribuicao,
// so a renamed kind has to change in all of them.
QStringList TiposDistribuicao()
{
    return {kParcial,         u"PDA-Todos+Win-Total"_s, u"Win-Total"_s,
            u"Win-Parcial"_s, u"PDA-Todos"_s,           u"PDA-Configurações"_s};
}

QList<PdaDistribuicao> PesquisaPdas(db::Database &db, int empresa, int usuario,
                                    const QString &idPda, const QString &tipo)
{
    // The inner join drops handhelds without a seller. COALESCE turns a missing flag into 'N', and
    // then the supervisor condition does not narrow the list; with 'S' only sellers of the user's
    // listed supervisors remain.
    QString sql =
        u"SELECT P.ID_PDA, P.MODELO, P.TIPO_SO, P.FTP_SINCRON, P.DIRTEMPDOWNLOADPDB,"
        " P.ZAVODIVADAZ, P.HAB_PRONTA_ENTREGA, P.HABPALMGERENTE, P.HABVLRCOMPRA,"
        " P.FIL_PRONTA_ENTREGA, P.TAMANHO_BLOCO, P.COD_TRAT_FISC_FORA_ESTADO FROM PDAS_PDA P"
        " INNER JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.ID_PDA = P.ID_PDA"
        " WHERE P.COD_EMP = ? AND P.ATIVO = 'S'"
        " AND (COALESCE((SELECT MAX(U.HABVISSUPER) FROM TUSUARIOS U WHERE U.COD_EMPRESA = ?"
        " AND U.COD_USER = ?), 'N') <> 'S' OR V.COD_SUP_VDA IN (SELECT S.COD_SUPVDA FROM"
        " TUSUARIOS_VISSUPER S WHERE S.COD_EMP = ? AND S.COD_USER = ?))"_s;
    // The order follows the question marks in the text above: handheld company, then company and
    // user of each subquery. The optional handheld comes last because its condition is appended
    // last.
    QVariantList p{empresa, empresa, usuario, empresa, usuario};
    if (!idPda.trimmed().isEmpty()) {
        sql += u" AND P.ID_PDA = ?"_s;
        p << idPda.trimmed();
    }
    const QString t = tipo.trimmed();
    if (t == u"Win-Total" || t == u"Win-Parcial")
        sql += u" AND P.TIPO_SO = 'W'"_s;
    else if (t == u"PDA-Todos" || t == u"PDA-Configurações")
        sql += u" AND P.TIPO_SO = 'P'"_s;
    QSqlQuery q = db.exec(sql + u" ORDER BY P.ID_PDA"_s, p);
    QList<PdaDistribuicao> out;
    QSet<QString> vistos; // a handheld of two sellers is distributed once
    while (q.next()) {
        // All selected columns come from the handheld and none from the seller, so the skipped row
        // carries nothing that the first one lacked.
        if (vistos.contains(texto(q, 0)))
            continue;
        vistos.insert(texto(q, 0));
        // Only the first four columns are trimmed; the folder and the option flags keep their
        // stored form. A NULL number is read as 0.
        out << PdaDistribuicao{.idPda = texto(q, 0),
                               .modelo = texto(q, 1),
                               .tipoSo = texto(q, 2),
                               .ftpSincron = texto(q, 3),
                               .pastaXml = q.value(4).toString(),
                               .zavodivadaz = q.value(5).toString(),
                               .habProntaEntrega = q.value(6).toString(),
                               .habPalmGerente = q.value(7).toString(),
                               .habVlrCompra = q.value(8).toString(),
                               .filProntaEntrega = q.value(9).toInt(),
                               .tamanhoBloco = q.value(10).toInt(),
                               .tratFiscForaEstado = q.value(11).toInt()};
    }
    return out;
}

// Passes no kind, so handhelds of both device types are offered whatever kind is chosen. The item
// format must stay readable by IdPdaDoCombo.
QStringList CarregaComboPdas(db::Database &db, int empresa, int usuario)
{
    QStringList itens{u"PDA-Todos"_s};
    for (const PdaDistribuicao &p : PesquisaPdas(db, empresa, usuario, QString()))
        itens << p.idPda + u" - "_s + p.modelo;
    return itens;
}

QString IdPdaDoCombo(const QString &item)
{
    if (item.trimmed() == u"PDA-Todos")
        return QString();
    return item.section(u'-', 0, 0).trimmed();
}

// The stamp goes down to the minute only, and it is the key of the sending record. Two packs of
// the same kind for the same handheld within one minute count as one.
QString CarimboPacotePalm(const QDateTime &quando)
{
    return quando.date().toString(u"d-M-yy"_s) + u"-"_s + quando.time().toString(u"hh-mm"_s);
}

QString NomePacotePalm(const QDateTime &quando)
{
    return u"PDBCOMPAC."_s + CarimboPacotePalm(quando) + u".pdb"_s;
}

int PassoProgressoDistribuicao(const QString &tipo, int pdas)
{
    if (pdas <= 0)
        return 0;
    // Whole-number division loses the remainder: 3 handhelds give 33, or 16 when halved. Above 100
    // handhelds the step is 0 and the bar does not move during the run.
    const int passo = 100 / pdas;
    const QString t = tipo.trimmed();
    const bool metade = t == u"PDA-Todos" || t == u"Win-Total" || t == u"PDA-Todos+Win-Total";
    return metade ? passo / 2 : passo;
}

QString ResultadoDistribuicao::mensagemFinal() const
{
    // Tested first because a run that found no handheld has no faults either and would otherwise
    // be reported as a success.
    if (nenhumPda)
        return u"Nenhum PDA encontrado para o tipo escolhido"_s;
    if (erros.isEmpty())
        return u"Arquivos distribuídos com sucesso"_s;
    return u"Distribuição concluída com erros:\n"_s + erros.join(u'\n');
}

ResultadoDistribuicao DistribuiPdas(db::Database &db, const OpcoesDistribuicao &o,
                                    jobs::JobControl *controle)
{
    // Comes before any reading or deleting, so a user without the right changes nothing.
    app::exigeDireitoRotina(db, o.empresa, o.codUsuario, u"Principal"_s, u"Distribuição"_s,
                            app::Direito::Incluir);
    Corrida c{db, o, o.quando.isValid() ? o.quando : QDateTime::currentDateTime(), {}, {}, {}, {}};
    const QString tipo = o.tipo.trimmed();
    c.r.tipoFinal = tipo;
    const QList<PdaDistribuicao> pdas =
        PesquisaPdas(db, o.empresa, o.codUsuario, IdPdaDoCombo(o.textoPda), tipo);
    // Returns before the Palm folder is emptied, so a choice that matches nothing leaves earlier
    // packs in place.
    if (pdas.isEmpty()) {
        c.r.nenhumPda = true;
        return c.r;
    }
    c.servico = leServico(db, o.empresa);
    c.pastaPalm = DefineDiretorioPdbDistribuicao(db, o.empresa);
    c.mantem = mantemArquivos();
    // An unset folder is no folder: nothing of the home folder is ever emptied.
    if (!c.pastaPalm.isEmpty())
        ApagaArquivosPasta(c.pastaPalm);
    // These kinds run a second, partial pass on each handheld directly after the first, inside the
    // same try block, so a first pass that throws also drops the second.
    const bool duas = tipo == u"PDA-Todos+Win-Total" || tipo == u"Win-Total";
    const int passo = PassoProgressoDistribuicao(tipo, int(pdas.size()));
    if (controle)
        controle->setMaximum(100);
    for (const PdaDistribuicao &pda : pdas) {
        if (controle) {
            controle->checkCancel();
            controle->setStatus(u"PDA: "_s + pda.idPda);
        }
        // Must precede the generation, since the section lines are attached to the last node. Both
        // passes of a handheld share this node.
        c.r.log << NoLogDistribuicao{u"PDA: %1 %2 WebService: %3"_s.arg(
                                         pda.idPda, pda.modelo, semCredenciais(c.servico.url)),
                                     {}};
        try {
            geraArquivosPda(c, pda, tipo);
            if (duas) {
                // Set once a first pass has ended without an exception, so tipoFinal keeps the
                // chosen kind if the very first pass breaks off.
                c.r.tipoFinal = kParcial;
                geraArquivosPda(c, pda, kParcial);
            }
        } catch (const jobs::JobCancelled &) {
            throw;
        } catch (const std::exception &e) {
            // What escapes a run ends the distribution, as the remaining handhelds would fail
            // alike (a lost service, a folder that cannot be written).
            c.erro(pda, errorMessage(e));
            break;
        }
        // With 3 handhelds and two passes each one adds 2 * 16 = 32, which makes 96 in total; the
        // assignment after the loop closes the gap left by rounding, or by a run that stopped
        // early.
        c.r.progresso += duas ? 2 * passo : passo;
        if (controle)
            controle->advance(duas ? 2 * passo : passo);
    }
    c.r.progresso = 100;
    return c.r;
}

// Checks and writes under one lock and returns whether this call made the record. The presence of
// the row in PDA_REGISTRO_ENVIO tells that the other bookkeeping of the pack was done, as they are
// committed together.
bool RegistraDistribuicaoPda(db::Database &db, const RegistroDistribuicao &r)
{
    bool gravado = false;
    const QString tipo = u"PCT_"_s + r.pacote;
    db::runWithRetries(db, [&] {
        // The block may run again after a failed attempt, so the result of the earlier attempt
        // must not survive into the next one.
        gravado = false;
        db::Transaction tx(db);
        // The handheld's row orders two workstations distributing it: the second waits and
        // then finds this pack recorded.
        db::lockRows(db, u"SELECT ID_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                     {r.empresa, r.idPda});
        // Counted after the row lock was taken; counted before it, two workstations could both
        // find 0 and both do the bookkeeping.
        const int ja = db.scalar(u"SELECT COUNT(*) FROM PDA_REGISTRO_ENVIO WHERE COD_EMP = ?"
                                 " AND ID_PDA = ? AND TIPO = ? AND CHAVE = ?"_s,
                                 {r.empresa, r.idPda, tipo, r.carimbo})
                           .toInt();
        if (ja == 0) {
            if (r.produtos)
                SP_ERP_MOVTOPDA_PRODUTOS(db, {.PCOD_EMP = r.empresa,
                                              .PID_PDA = r.idPda,
                                              .PDATA = r.data,
                                              .PCOD_FIL = r.filialProntaEntrega,
                                              .PHAB_PRONTAENTREGA = r.habProntaEntrega});
            if (r.clientes)
                SP_ERP_SINCPDA_CLIENTE(db, r.empresa, r.idPda);
            if (r.listaPrecos) {
                const db::RowSet listas = SP_ERP_TOTPDA_LSTPRCPROD(
                    db, r.empresa, r.filialProntaEntrega, r.habProntaEntrega);
                // One call for each price list returned, with its own product count; no lists
                // means no calls, and the pack is still recorded.
                for (qsizetype i = 0; i < listas.size(); ++i)
                    SP_ERP_SINCPDA_LSTPRCPROD(db,
                                              {.PCOD_EMP = r.empresa,
                                               .PID_PDA = r.idPda,
                                               .PLISTA = listas.value(i, u"COD_LISTA"_s).toString(),
                                               .PQTD_PRODUTOS = listas.value(i, u"QTD"_s).toInt(),
                                               .PDATA = r.data});
            }
            for (int cliente : r.preClientesEnviados)
                SP_PDA_ATUALIZA_PRE_CLIENTES(db, r.empresa, cliente);
            // The sending time is the database server's, while the procedures above receive the
            // run's own date, so the two can differ when the workstation clock does.
            db.exec(u"INSERT INTO PDA_REGISTRO_ENVIO (COD_EMP, ID_PDA, TIPO, CHAVE, DT_ENVIO, QTD)"
                    " VALUES (?, ?, ?, ?, ?, 1)"_s,
                    {r.empresa, r.idPda, tipo, r.carimbo, db::DataHoraServidor(db)});
            gravado = true;
        }
        // Also reached when the pack was already recorded; the transaction then holds no changes
        // and ends, which releases the handheld's row.
        tx.commit();
    });
    return gravado;
}

} // namespace tarvo::salesforce
