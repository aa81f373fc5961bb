#include "shell/demo_data.h"
#include "shell/demo_custos_data.h"
#include "shell/demo_cadastros_admin.h"
#include "shell/demo_codebar_data.h"
#include "shell/demo_descarga_data.h"
#include "shell/demo_comercial_afv_data.h"
#include "shell/demo_logistics_data.h"

#include "shell/demo_finance_data.h"
#include "shell/demo_purchasing_data.h"
#include "shell/demo_receipt_data.h"
#include "shell/demo_sales_data.h"
#include "shell/demo_segmentacao_data.h"
#include "shell/demo_servicos_automaticos.h"
#include "shell/demo_tax_files_data.h"
#include "shell/demo_cadastros_pdv.h"
#include "shell/demo_configuracoes_afv_data.h"
#include "shell/demo_payables_data.h"
#include "shell/demo_verba_data.h"

#include "catalogue/enderecos_wms.h"
#include "catalogue/parametros_codebar.h"
#include "catalogue/side_registers.h"
#include "catalogue/tdm_est2.h"
#include "commercial/cadastro_clientes.h"
#include "commercial/cidades.h"
#include "commercial/payment_terms.h"
#include "commercial/pre_cadastro.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/ibptax_register.h"
#include "retail/caixas.h"
#include "retail/parametros_pronta_entrega.h"
#include "salesforce/cadastro_pda.h"
#include "salesforce/pdas_config.h"
#include "stock/product_register.h"
#include "stock/stock_rules.h"
// The demo kit and scale.
#include "barcode/cadastro_balancas.h"
#include "framework/core/environment.h"
#include "retail/kits_promocionais.h"
// The demo production registers.
#include "shell/demo_producao_data.h"
// The demo sales history of the sales reports.
#include "shell/demo_reports_data.h"
// The demo users.
#include "shell/demo_usuarios_data.h"
#include "shell/demo_unidades_data.h"
// The demo production plan and order.
#include "shell/demo_necessidades_data.h"
#include "shell/demo_ordem_producao_data.h"
#include "shell/demo_apontamento_data.h"
#include "shell/demo_rh_data.h"
// The demo retail network and economic group.
#include "shell/demo_customer_groups.h"
// The demo commissions on settled receivables.
#include "shell/demo_comissoes_data.h"

#include <QDate>
#include <QDir>
#include <QDateTime>
#include <QVariantMap>

#include <tuple>

namespace tarvo::shell {

namespace {

using namespace Qt::StringLiterals;

using catalogue::Cadastro;

// Saves one side-register row the way its window does; returns its code.
QVariant salva(catalogue::Tdm_est2 &dm, Cadastro cadastro, const UsuarioDemo &who,
               const QString &descricao, const QVariant &codigoDigitado = {})
{
    db::Dataset &rows = catalogue::datasetCadastro(dm, cadastro);
    catalogue::AbreTodosCadastro(rows, cadastro, who.company);
    rows.Append();
    catalogue::NovoRegistroCadastro(rows, cadastro, who.company);
    rows.FieldByName(QStringLiteral("DESCRICAO")).SetValue(descricao);
    const catalogue::CadastroInfo &info = catalogue::cadastroInfo(cadastro);
    if (info.chaveDigitada)
        rows.FieldByName(info.chave).SetValue(codigoDigitado);
    const catalogue::Recusa r =
        catalogue::SalvaCadastro(rows, cadastro, who.company, who.user, who.name, who.nickname);
    if (!r.aceita())
        throw Error(r.mensagem);
    return rows.FieldByName(info.chave).Value();
}

struct ProdutoDemo {
    const char16_t *descricao;
    int grupo;  // index into the groups below
    int classe; // index into the classes
    int marca;  // index into the brands
    const char16_t *unidade;
    double compra;
    double venda;
    double estoque;
    const char16_t *ean;
};


// NCM and CEST by group: groceries, beverages, cleaning goods; with the NCM's approximate
// federal (national and imported goods) and São Paulo tax burden of the IBPT table.
struct FiscalGrupo {
    const char16_t *ncm;
    const char16_t *cest;
    const char16_t *descricao;
    double nacional;
    double importado;
    double estadual;
};
const FiscalGrupo kFiscalGrupos[] = {
    {u"21069090", u"1709500", u"Outras preparações alimentícias não especificadas", 13.45, 15.45,
     18.0},
    {u"22021000", u"0300700",
     u"Águas, incluindo as minerais e as gaseificadas, adicionadas de açúcar ou aromatizadas",
     18.93, 20.93, 18.0},
    {u"34022000", u"1100400", u"Preparações tensoativas para lavagem e limpeza, para venda a"
     u" retalho", 15.45, 17.45, 18.0},
};

// The IBPT rows of the groups' NCMs in the company's state, checked and stamped as the IBPT
// window saves a row typed in; valid from this month for half a year.
void salvaIbptDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    db::Dataset rows(db);
    rows.setSql(u"SELECT * FROM NF_IBPTAX WHERE COD_EMP = ? ORDER BY UF, NCM"_s);
    rows.setParams({who.company});
    rows.setUpdateTable(u"NF_IBPTAX"_s);
    rows.Open();
    const QDateTime agora = db.serverDateTime();
    const QDate inicio(agora.date().year(), agora.date().month(), 1);
    const QDate fim = inicio.addMonths(6).addDays(-1);
    const QString uf =
        db.scalar(u"SELECT UF FROM TEMPRESA WHERE COD_EMP = ?"_s, {who.company}).toString().trimmed();
    for (const FiscalGrupo &g : kFiscalGrupos) {
        const QVariantMap linha{{u"NCM"_s, QString::fromUtf16(g.ncm)},
                                {u"EX"_s, 0},
                                {u"UF"_s, uf},
                                {u"VERSAO"_s, u"DEMO"_s},
                                {u"DT_VIGENCIA_INICIO"_s, inicio},
                                {u"DT_VIGENCIA_FIM"_s, fim}};
        const invoicing::RecusaRegistro recusa = invoicing::ValidaIBPTAX(linha);
        if (!recusa.vazia())
            throw Error(recusa.mensagem);
        rows.Append();
        for (auto it = linha.cbegin(); it != linha.cend(); ++it)
            rows.FieldByName(it.key()).SetValue(it.value());
        rows.FieldByName(u"DT_VIGENCIA_INICIO"_s).SetValue(QDateTime(inicio, QTime(0, 0)));
        rows.FieldByName(u"DT_VIGENCIA_FIM"_s).SetValue(QDateTime(fim, QTime(0, 0)));
        rows.FieldByName(u"COD_EMP"_s).SetValue(who.company);
        rows.FieldByName(u"TABELA"_s).SetValue(u"0"_s);
        rows.FieldByName(u"DESCRICAO"_s).SetValue(QString::fromUtf16(g.descricao));
        rows.FieldByName(u"ALIQ_NAC"_s).SetValue(g.nacional);
        rows.FieldByName(u"ALIQ_IMP"_s).SetValue(g.importado);
        rows.FieldByName(u"ALIQ_ESTADUAL"_s).SetValue(g.estadual);
        rows.FieldByName(u"ALIQ_MUNICIPAL"_s).SetValue(0.0);
        rows.FieldByName(u"USUARIO_CAD"_s).SetValue(who.nickname);
        rows.FieldByName(u"DATA_CAD"_s).SetValue(agora);
        rows.Post();
    }
}

// The makers of the groups' goods (groceries, beverages, cleaning goods), through the makers'
// register; their codes in that order.
QList<QVariant> salvaFabricantesDemonstracao(catalogue::Tdm_est2 &dm, const UsuarioDemo &who)
{
    QList<QVariant> fabricantes;
    for (const char16_t *f : {u"ALIMENTOS AURORA DEMONSTRAÇÃO", u"BEBIDAS BOREAL DEMONSTRAÇÃO",
                              u"LIMPEZA COMETA DEMONSTRAÇÃO"})
        fabricantes << salva(dm, Cadastro::Fabricantes, who, QString::fromUtf16(f));
    return fabricantes;
}

// A register's dataset over its table, written through by key.
void abre(db::Dataset &d, const QString &table, int company)
{
    d.setSql(QStringLiteral("SELECT * FROM %1 WHERE COD_EMP = :COD_EMP").arg(table));
    d.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
    d.setUpdateTable(table);
    d.Open();
}

// A city of the demo customers and suppliers, through the cities register; its code. The
// IBGE code is the state capital's, which the NF-e addresses carry.
int salvaCidade(db::Database &db, const UsuarioDemo &who, const QString &nome, const QString &uf,
                const QString &cep, int ibge)
{
    db::Dataset cidade(db);
    abre(cidade, QStringLiteral("TCIDADES"), who.company);
    cidade.Append();
    cidade.FieldByName(QStringLiteral("COD_EMP")).SetValue(who.company);
    cidade.FieldByName(QStringLiteral("DESCRICAO")).SetValue(nome);
    cidade.FieldByName(QStringLiteral("UF")).SetValue(uf);
    cidade.FieldByName(QStringLiteral("CEP")).SetValue(cep);
    cidade.FieldByName(QStringLiteral("COD_LSTPRC")).SetValue(QStringLiteral("A"));
    cidade.FieldByName(QStringLiteral("COD_IBGE")).SetValue(ibge);
    cidade.FieldByName(QStringLiteral("COD_PAIS")).SetValue(1058);
    commercial::GravaCidade(db, cidade, who.company, who.user);
    return cidade.FieldByName(QStringLiteral("COD_CID")).AsInteger();
}

// A payment term of one instalment after `dias` days, through the terms register, with its
// NF-e payment indicator and means of payment; its code.
int salvaCondicaoPagamento(db::Database &db, const UsuarioDemo &who, const QString &descricao,
                           int dias, const QString &indicador, const QString &meio,
                           const QString &descricaoMeio, const CarteiraDemo *boletos = nullptr)
{
    db::Dataset cpg(db), itens(db), cobranca(db);
    abre(cpg, QStringLiteral("TCPG"), who.company);
    for (auto [d, table] : {std::pair{&itens, "TCPG_ITENS"}, {&cobranca, "TCPG_COBRANCA"}}) {
        d->setSql(QStringLiteral("SELECT * FROM %1 WHERE COD_EMP = :COD_EMP AND COD_PAGTO = 0")
                      .arg(QLatin1String(table)));
        d->ParamByName(QStringLiteral("COD_EMP")).SetValue(who.company);
        d->setUpdateTable(QLatin1String(table));
        d->SetCachedUpdates(true);
        d->Open();
    }
    cpg.Append();
    cpg.FieldByName(QStringLiteral("DESCRICAO")).SetValue(descricao);
    cpg.FieldByName(QStringLiteral("PARCELAS")).SetValue(1);
    cpg.FieldByName(QStringLiteral("INTERVALO")).SetValue(dias);
    cpg.FieldByName(QStringLiteral("NFE_INDICADOR_PAG")).SetValue(indicador);
    cpg.FieldByName(QStringLiteral("FPG_NFE")).SetValue(meio);
    cpg.FieldByName(QStringLiteral("DESCRICAO_MEIODEPAGAMENTO")).SetValue(descricaoMeio);
    cpg.FieldByName(QStringLiteral("TIPO_VENCIMENTO")).SetValue(commercial::VencimentoIntervalo);
    commercial::GeraParcelas(itens, who.company, 0, 1, dias);
    // Boletos of both branches' orders and invoices on the demo portfolio.
    if (boletos)
        for (int filial : {1, 2})
            for (const char16_t *tipo : {u"NF", u"PD"}) {
                cobranca.Append();
                cobranca.FieldByName(QStringLiteral("COD_EMP")).SetValue(who.company);
                cobranca.FieldByName(QStringLiteral("COD_FIL")).SetValue(filial);
                cobranca.FieldByName(QStringLiteral("TIPO")).SetValue(QString::fromUtf16(tipo));
                cobranca.FieldByName(QStringLiteral("COD_BAN")).SetValue(boletos->banco);
                cobranca.FieldByName(QStringLiteral("COD_CAR")).SetValue(boletos->carteira);
                if (const commercial::FaltaParametroBoleto falta =
                        commercial::ValidaParametroBoleto(cobranca);
                    falta.falta())
                    throw Error(falta.mensagem);
                cobranca.Post();
            }
    QString recusa;
    if (!commercial::GravaCondicaoPagamento(
            db, {cpg, itens, cobranca}, who.company, who.user,
            [&recusa](const commercial::RecusaGravacao &r) { recusa = r.mensagem; }))
        throw Error(recusa);
    return cpg.FieldByName(QStringLiteral("COD_PAGTO")).AsInteger();
}

struct PessoaDemo {
    const char16_t *razaoSocial;
    const char16_t *fantasia;
    const char16_t *documento; // CNPJ or CPF, with valid check digits
    const char16_t *endereco;
};

// Five customers with the defaults of a new customer in the customer register, each code drawn
// as that register draws it; the fourth in another state, for the out-of-state sale.
void salvaClientes(db::Database &db, const UsuarioDemo &who, int cidade, int cidadeFora, int cpg)
{
    static const PessoaDemo clientes[] = {
        {u"MERCADO BOA SAFRA FICTICIO LTDA", u"MERCADO BOA SAFRA", u"11222333000181",
         u"RUA DAS FLORES DEMO, 100"},
        {u"SUPERMERCADO PRIMAVERA FICTICIO LTDA", u"SUPER PRIMAVERA", u"22333444000181",
         u"AVENIDA CENTRAL DEMO, 2500"},
        {u"EMPORIO SAO JORGE FICTICIO ME", u"EMPORIO SAO JORGE", u"33444555000181",
         u"RUA DO COMERCIO DEMO, 45"},
        {u"PADARIA TRIGO DOURADO FICTICIA EPP", u"PADARIA TRIGO DOURADO", u"44555666000181",
         u"PRACA DA MATRIZ DEMO, 12"},
        {u"JOAO DA SILVA FICTICIO", u"JOAO DA SILVA", u"12345678062",
         u"RUA DOS IPES DEMO, 300"},
    };
    db::Dataset d(db);
    abre(d, QStringLiteral("TCLIENTES"), who.company);
    const QVariant filial =
        db.scalar(QStringLiteral("SELECT MIN(COD_DIV) FROM TDIVISAO WHERE COD_EMP = ?"),
                  {who.company});
    const QDate hoje = QDate::currentDate();
    int n = 0;
    for (const PessoaDemo &c : clientes) {
        const bool fora = ++n == 4;
        const QString documento = QString::fromUtf16(c.documento);
        if (const QString erro = commercial::ValidaDocumentoCliente(documento); !erro.isEmpty())
            throw Error(erro);
        d.Append();
        const auto set = [&d](const char *field, const QVariant &value) {
            d.FieldByName(QLatin1String(field)).SetValue(value);
        };
        set("COD_EMP", who.company);
        set("RAZAO_SOCIAL", QString::fromUtf16(c.razaoSocial));
        set("NOME_FANTASIA", QString::fromUtf16(c.fantasia));
        set("CNPJ", documento);
        set("PESSOA_FJ", commercial::DefinirTipoPessoa(documento));
        set("ENDERECO", QString::fromUtf16(c.endereco));
        set("BAIRRO", QStringLiteral("CENTRO"));
        set("CEP", fora ? QStringLiteral("30110000") : QStringLiteral("01000000"));
        set("CIDADE", fora ? cidadeFora : cidade);
        set("CPG", cpg);
        set("CLIGERCR", QStringLiteral("S"));
        set("CLIGERVDA", QStringLiteral("S"));
        set("ATIVO", QStringLiteral("S"));
        set("FLAG", QStringLiteral("S"));
        set("DT_CADASTRO", hoje.toString(QStringLiteral("dd/MM/yyyy")));
        set("DT_ALTERACAO", hoje);
        set("CIDADE_E", 0);
        set("CIDADE_C", 0);
        set("FILGERNF", filial);
        set("TIPO_VENDA", QStringLiteral("1"));
        set("EPP_ME", QStringLiteral("S"));
        set("DESCONTO", 0);
        set("USUARIO", who.nickname);
        db::Transaction tx(db);
        set("COD_CLI", commercial::ProximoCodigoCliente(db));
        d.Post();
        tx.commit();
    }
}

// Three suppliers. No supplier register is built yet: they are written through the dataset
// the supplier lists read, numbered as a register numbers its codes.
void salvaFornecedores(db::Database &db, const UsuarioDemo &who, int cidade, int cpg)
{
    static const PessoaDemo fornecedores[] = {
        {u"ALIMENTOS HORIZONTE FICTICIA S.A.", u"ALIMENTOS HORIZONTE", u"55666777000181",
         u"AVENIDA DOS GRAOS DEMO"},
        {u"BEBIDAS CORREDEIRA FICTICIA LTDA", u"BEBIDAS CORREDEIRA", u"66777888000181",
         u"RUA DA CACHOEIRA DEMO"},
        {u"QUIMICA LIMPEZA AZUL FICTICIA LTDA", u"LIMPEZA AZUL", u"77888999000181",
         u"RUA DO SABAO DEMO"},
    };
    db::Dataset d(db);
    abre(d, QStringLiteral("TFORNECEDOR"), who.company);
    for (const PessoaDemo &f : fornecedores) {
        const QString documento = QString::fromUtf16(f.documento);
        if (ValidaCPFCNPJ(documento) != QLatin1String("J"))
            throw Error(QStringLiteral("CNPJ invalido"));
        d.Append();
        d.FieldByName(QStringLiteral("COD_EMP")).SetValue(who.company);
        d.FieldByName(QStringLiteral("RAZAO_SOCIAL")).SetValue(QString::fromUtf16(f.razaoSocial));
        d.FieldByName(QStringLiteral("FANTASIA")).SetValue(QString::fromUtf16(f.fantasia));
        d.FieldByName(QStringLiteral("CNPJ")).SetValue(documento);
        // A company, as the supplier register records it: the tax files name it by its CNPJ.
        d.FieldByName(QStringLiteral("PESSOA")).SetValue(QStringLiteral("J"));
        // Its address, which the participant records of the tax files carry.
        d.FieldByName(QStringLiteral("ENDERECO")).SetValue(QString::fromUtf16(f.endereco));
        d.FieldByName(QStringLiteral("NUMERO")).SetValue(QStringLiteral("1000"));
        d.FieldByName(QStringLiteral("BAIRRO")).SetValue(QStringLiteral("DISTRITO INDUSTRIAL"));
        d.FieldByName(QStringLiteral("CEP")).SetValue(QStringLiteral("01001000"));
        d.FieldByName(QStringLiteral("CIDADE")).SetValue(cidade);
        // The address its own NF-e states; a return to it is addressed there.
        d.FieldByName(QStringLiteral("ENDERECO")).SetValue(QStringLiteral("RUA DOS ARMAZENS DEMO"));
        d.FieldByName(QStringLiteral("NUMERO"))
            .SetValue(QString::number(500 + 10 * int(&f - fornecedores)));
        d.FieldByName(QStringLiteral("BAIRRO")).SetValue(QStringLiteral("CENTRO"));
        d.FieldByName(QStringLiteral("CEP")).SetValue(QStringLiteral("01000000"));
        // The state of its city, as the stock entries compare it with the CFOP's.
        d.FieldByName(QStringLiteral("UF")).SetValue(QStringLiteral("SP"));
        d.FieldByName(QStringLiteral("CPG")).SetValue(cpg);
        db::Transaction tx(db);
        d.FieldByName(QStringLiteral("COD_FORN"))
            .SetValue(app::ProximoCodigoEmpresa(db, QStringLiteral("COD_FORN"),
                                                QStringLiteral("TFORNECEDOR"), who.company));
        d.Post();
        tx.commit();
    }
}

// Two Windows handhelds, one for each of the sellers; their files lie under the home folder.
void salvaPdasDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    for (const auto &[pda, vendedor] : {std::pair{u"01"_s, 2}, std::pair{u"02"_s, 3}}) {
        salesforce::RegistroPda registro;
        registro.COD_EMP = who.company;
        registro.ID_PDA = pda;
        registro.MODELO = u"PDA DEMO "_s + pda;
        registro.TIPO_SO = u"W"_s;
        registro.FTP_SINCRON = u"VEND"_s + pda;
        registro.USUARIO_PDA = u"VEND"_s + pda;
        registro.DIRTEMPDOWNLOADPDB = u"AFV\\"_s + pda + u"\\"_s;
        salesforce::GravaPda(db, registro);
        salesforce::VinculaVendedorPda(db, who.company, vendedor, pda);
    }
}

// The company's handheld configuration, saved through its rules (its FTP password sealed); no
// service address, so the handheld check fails until one is typed.
void salvaConfiguracaoPdasDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    salesforce::ConfiguracaoPdas config;
    config.valores = {{u"FTP_SINCRON"_s, u"ftp.demonstracao.local"_s},
                      {u"USUARIO"_s, u"afvdemo"_s},
                      {u"CONEXAO_PASSIVA"_s, u"S"_s},
                      {u"ORIGEM_ARQUIVO"_s, u"AFV\\"_s},
                      {u"ARQUIVO_PDB"_s, u"AFV\\Captura\\"_s},
                      {u"INTERVALMSG"_s, 60000},
                      {u"HAB_CAPTURA_WEBSERVICE"_s, u"S"_s},
                      {u"OPCAO_CORTE_AUTOMATICO"_s, 0},
                      {u"QTD_PRODUTOS_LISTA"_s, 50},
                      {u"QTD_CLIENTES_LISTA"_s, 50},
                      {u"QTD_DIAS_LIMPEZA"_s, 7},
                      {u"TIMER_REFRESH_AUTO"_s, 30}};
    config.segredos.senhaFtp = u"afvdemo"_s;
    salesforce::GravaConfiguracaoPdas(db, who.company, who.user, config);
}

// Van sales: the head office is the distribution centre, the northern branch a van with the
// demo truck and carrier; the loads are issued to the first customer and entered from the
// first supplier, each way, through the parameters wizard's save.
void salvaProntaEntregaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const auto primeiro = [&](const char *sql) {
        const QVariant v = db.scalar(QString::fromLatin1(sql), {who.company});
        if (v.isNull())
            throw Error(u"Cadastro de demonstração ausente para a pronta entrega."_s);
        return v.toInt();
    };
    retail::ParametrosProntaEntrega p;
    p.COD_DIV_CD = 1;
    p.TIPO_MOVTO_EMB = DemoSaleMovement;
    p.CLIENTE_EMB = primeiro("SELECT MIN(COD_CLI) FROM TCLIENTES WHERE COD_EMP = ?");
    p.FORNECEDOR_EMB = primeiro("SELECT MIN(COD_FORN) FROM TFORNECEDOR WHERE COD_EMP = ?");
    p.TRAT_FISCAL_NFE_EMB = DemoInsideTreatment;
    p.CFOP_ENTRADA_EMB = QString::fromUtf16(DemoReceiptCfop);
    p.TIPO_MOVTO_RET = DemoSaleMovement;
    p.CLIENTE_RET = p.CLIENTE_EMB;
    p.FORNECEDOR_RET = p.FORNECEDOR_EMB;
    p.TRAT_FISCAL_NFE_RET = DemoReturnTreatment;
    p.CFOP_ENTRADA_RET = QString::fromUtf16(DemoReceiptCfop);
    p.TIPO_CONF_PRE_VENDA = 0;
    p.CONF_COD_BARRAS = u"S"_s;
    const QList<retail::VeiculoEmbarque> vans{
        {2, primeiro("SELECT MIN(COD_VEI) FROM LG_VEICULO WHERE COD_EMP = ?"),
         primeiro("SELECT MIN(COD_TRANSP) FROM NF_TRANSP WHERE COD_EMP = ?")}};
    if (const QString falha = retail::ValidaVeiculosEmbarque(p.COD_DIV_CD, vans); !falha.isEmpty())
        throw Error(falha);
    if (const QString falta = retail::PrimeiroDocumentoFaltando(p); !falta.isEmpty())
        throw Error(u"Parâmetro da pronta entrega sem valor: "_s + falta);
    if (const auto falha = retail::GravaParametrosProntaEntrega(
            db, who.company, who.user, p, vans, retail::LeAcessosProntaEntrega(db, who.company)))
        throw Error(falha->mensagem);
}

// Retail: one ECF register of the head office, its exchange folder in the home folder, its
// sales to the first customer, saved through the register window's rules.
void salvaCaixaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const QString pasta = homePath(u"PDV"_s);
    if (!QDir().mkpath(pasta))
        throw Error(u"Não foi possível criar a pasta do caixa de demonstração: "_s + pasta);
    retail::CaixaEdicao c;
    c.empresa = who.company;
    c.campos = {{u"DESCRICAO"_s, u"CAIXA 01"_s},
                {u"COD_DIV"_s, 1},
                {u"ATIVO"_s, u"S"_s},
                {u"TIPO_EMISSAO"_s, 0},
                {u"TIPO_LAYOUT"_s, u"U"_s},
                {u"MODELO"_s, u"MP-4200 TH FI"_s},
                {u"MODIMPECF"_s, u"1"_s},
                {u"NR_SERIE_EQP"_s, u"BE091010100011200001"_s},
                {u"FORMA_DE_CALCULO"_s, 2},
                {u"CLI_PDR"_s, db.scalar(u"SELECT MIN(COD_CLI) FROM TCLIENTES WHERE COD_EMP = ?"_s,
                                         {who.company})},
                {u"CFOP"_s, u"5102"_s},
                {u"PATH_CAIXA"_s, pasta},
                {u"NOME_ARQ_PRODUTOS"_s, u"PRODUTOS.TXT"_s},
                {u"TIPO_MOVTO"_s, DemoSaleMovement},
                {u"HAB_TEF"_s, 1}};
    const retail::ResultadoSalvaCaixa r = retail::SalvaCaixa(db, c, who.nickname);
    if (r.recusa)
        throw Error(r.recusa->mensagem);
}

// A generic counter scale on COM1 serving the automated picking on this computer.
void salvaBalancaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    barcode::BalancaEdicao b;
    b.COD_EMP = who.company;
    b.DESCRICAO = u"BALANÇA EXPEDIÇÃO"_s;
    b.MODELO = u"16"_s;
    b.rotinas = {{.ROTINA = u"UF_frmSepPedAut"_s, .ESTACAO = NomeComputador()}};
    barcode::SalvaBalanca(db, b, who.nickname);
}

// The first branch's bar-code parameters with a pallet and a forklift, through the
// parameters' save, and two warehouse addresses.
void salvaParametrosCodeBarDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    catalogue::GravacaoParametrosCodeBar g;
    g.empresa = who.company;
    g.filial = 1;
    g.valores = catalogue::PadroesParametrosCodeBar();
    g.valores.insert(QStringLiteral("MODELO_ETIQUETA"), QStringLiteral("01"));
    // The first print of a received unit label enters the goods into the physical stock.
    g.valores.insert(QStringLiteral("CONSIDERA_EST"), QStringLiteral("S"));
    g.valores.insert(QStringLiteral("MOV_EST_FISCFISIC"), 0);
    g.pallets = {{QStringLiteral("PBR"), 25.0}};
    g.empilhadeiras = {{QStringLiteral("PALETEIRA MANUAL"), 70.0}};
    g.usuario = who.user;
    g.apelidoUsuario = who.nickname;
    const catalogue::RecusaParametrosCodeBar r = catalogue::GravaParametrosCodeBar(db, g);
    if (!r.mensagem.isEmpty())
        throw Error(r.mensagem);
    // Two warehouse addresses, through the address register's save.
    for (const QString &endereco : {QStringLiteral("A-01-01"), QStringLiteral("A-01-02")}) {
        const catalogue::ResultadoEnderecoWms e = catalogue::GravaEnderecoWms(
            db, {.empresa = who.company,
                 .codInt = std::nullopt,
                 .endereco = endereco,
                 .obs = QStringLiteral("Rua A, módulo 1"),
                 .usuario = who.user,
                 .apelidoUsuario = who.nickname});
        if (!e.mensagem.isEmpty())
            throw Error(e.mensagem);
    }
}

// The van, handheld, retail, warehouse, production and payables rows, after the sales and the
// finance ones they refer to.
void PreencheVarejoArmazemEPagarDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    salvaProntaEntregaDemonstracao(db, who);
    PreencheComercialAfvDemonstracao(db, who);
    salvaCaixaDemonstracao(db, who);
    salvaParametrosCodeBarDemonstracao(db, who);
    PreencheCodeBarDemonstracao(db, who);
    PreencheCadastrosPdvDemonstracao(db, who);
    // A promotional kit and a counter scale, through their registers' saves.
    retail::seedKitsPromocionaisDemo(db, who.company, who.user);
    salvaBalancaDemonstracao(db, who);
    // The commercial settings the handhelds receive, through their registers' saves.
    PreencheConfiguracoesAfvDemonstracao(db, who);
    // Production: a parameter set, posts, a two-level tree and a sales plan.
    PreencheProducaoDemonstracao(db, who);
    // The unloading: a lot being conferred and an open count.
    PreencheDescargaDemonstracao(db, who);
    // A supplier's two open payables, numbered and saved through the payables rules.
    PreenchePagarDemonstracao(db, who);
}

// The areas whose rows need the registers, sales and finance above.
void PreencheAreasDoMesDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // Storage units: a branch by storage unit, a unit with its label, put away.
    PreencheUnidadesDemonstracao(db, who);
    // An expense account's bill keyed as a payable title through the entry rules.
    PreencheTituloDespesaDemonstracao(db, who);
    // A payable instalment settled from the bank through the settlement rules.
    PreencheBaixaPagarDemonstracao(db, who);
    // Production: the plan generated from the sales plan and an open order of its products.
    PreencheOrdemProducaoDemonstracao(db, who);
    // The order reports' rows of the day: a cancelled order, a no-sale visit, a consignment.
    PreencheRelatoriosPedidosDemonstracao(db, who);
    // The cash book's keyed entries: a deposit from the box into the bank.
    PreencheLancamentosCaixaDemonstracao(db, who);
    // The commercial allowance: events, parameters, the orders' postings, a manual credit.
    PreencheVerbaDemonstracao(db, who);
    // An open production record of the plan's finished product.
    PreencheApontamentoDemonstracao(db, who);
    PreencheGruposClientesDemonstracao(db, who);
    // A receivable title keyed by hand, with two instalments.
    PreencheTituloReceberDemonstracao(db, who);
    // The treasury: a current account and a customer's free cheque.
    PreencheTesourariaDemonstracao(db, who);
    // The master registers' rows their own rules save: a supplier with a sales contact.
    PreencheCadastrosAdministracaoDemonstracao(db, who);
    // The Genexis files' parameters.
    PreencheParametrosGenexisDemonstracao(db, who);
    // Production needs: hours and labour at the posts, the demo plan's needs generated.
    PreencheNecessidadesDemonstracao(db, who);
    // The cheque movements: a deposited and a returned cheque, a reason, a day's balance.
    PreencheMovimentoChequesDemonstracao(db, who);
    // Commissions: a seller's receivables settled today with commissions, and her payment
    // parameters for the commission payment assistant.
    PreencheComissoesDemonstracao(db, who);
    // The bank account reconciled by its statement files.
    PreencheConciliacaoBancoDemonstracao(db, who);
    // The cash flow's seven planned and seven realised periods.
    PreencheFluxoCaixaDemonstracao(db, who);
    // The controller's result accounts, cost centres and a standard history.
    PreencheResultadoDemonstracao(db, who);
    // The cost chain: products on the inventory account, appropriations, a formation.
    PreencheCustosDemonstracao(db, who);
    // Personnel: a position, a sector, two employees and a financial sheet entry.
    PreencheRHDemonstracao(db, who);
}

} // namespace

void PreencheDadosDemonstracao(db::Database &db, const UsuarioDemo &who, const QString &senha)
{
    // The registers' saves read the connection and company of the session.
    db::TRyApplicationContextCompanyData savedCompany;
    db::TRyApplicationContext::GetCompanyData(savedCompany);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = who.company;
    db::TRyApplicationContext::SetCompanyData(company);
    db::TRyApplicationContext::SetConnections(&db);
    struct Restore {
        db::TRyApplicationContextCompanyData company;
        ~Restore()
        {
            db::TRyApplicationContext::SetCompanyData(company);
            db::TRyApplicationContext::SetConnections(nullptr);
        }
    } restore{savedCompany};

    PreparaFiscalDemonstracao(db, who);
    catalogue::Tdm_est2 dm(db);
    for (const char16_t *u : {u"UN", u"CX", u"KG", u"FD"})
        salva(dm, Cadastro::Unidades, who, QString::fromUtf16(u) + QStringLiteral(" demo"),
              QString::fromUtf16(u));
    QList<QVariant> grupos;
    for (const char16_t *g : {u"Mercearia Demo", u"Bebidas Demo", u"Limpeza Demo"})
        grupos << salva(dm, Cadastro::Mercadoria, who, QString::fromUtf16(g));
    QList<QVariant> classes;
    for (const char16_t *c : {u"Classe A Demo", u"Classe B Demo", u"Classe C Demo"})
        classes << salva(dm, Cadastro::Classes, who, QString::fromUtf16(c));
    QList<QVariant> marcas;
    for (const char16_t *m : {u"Marca Aurora Fictícia", u"Marca Boreal Fictícia",
                              u"Marca Cometa Fictícia", u"Marca Delta Fictícia"})
        marcas << salva(dm, Cadastro::Marcas, who, QString::fromUtf16(m));

    static const ProdutoDemo produtos[] = {
        {u"ARROZ TIPO 1 DEMO 5KG", 0, 0, 0, u"FD", 18.5, 24.9, 120, u"7890000000017"},
        {u"FEIJAO CARIOCA DEMO 1KG", 0, 0, 1, u"UN", 6.2, 8.9, 200, u"7890000000024"},
        {u"ACUCAR CRISTAL DEMO 2KG", 0, 1, 2, u"UN", 7.1, 9.8, 150, u"7890000000031"},
        {u"CAFE TORRADO DEMO 500G", 0, 0, 3, u"UN", 11.4, 16.5, 90, u"7890000000048"},
        {u"OLEO DE SOJA DEMO 900ML", 0, 1, 0, u"UN", 5.9, 7.99, 180, u"7890000000055"},
        {u"MACARRAO ESPAGUETE DEMO 500G", 0, 1, 1, u"UN", 3.1, 4.59, 240, u"7890000000062"},
        {u"FARINHA DE TRIGO DEMO 1KG", 0, 2, 2, u"UN", 3.8, 5.29, 160, u"7890000000079"},
        {u"SAL REFINADO DEMO 1KG", 0, 2, 3, u"UN", 1.2, 2.19, 300, u"7890000000086"},
        {u"MOLHO DE TOMATE DEMO 340G", 0, 1, 0, u"UN", 1.9, 2.99, 220, u"7890000000093"},
        {u"BISCOITO MAISENA DEMO 400G", 0, 2, 1, u"UN", 3.4, 4.99, 130, u"7890000000109"},
        {u"LEITE EM PO DEMO 400G", 0, 0, 2, u"UN", 12.9, 17.9, 80, u"7890000000116"},
        {u"ACHOCOLATADO DEMO 400G", 0, 1, 3, u"UN", 5.6, 7.89, 110, u"7890000000123"},
        {u"REFRIGERANTE COLA DEMO 2L", 1, 0, 0, u"UN", 5.2, 7.49, 260, u"7890000000130"},
        {u"REFRIGERANTE GUARANA DEMO 2L", 1, 0, 1, u"UN", 4.8, 6.99, 240, u"7890000000147"},
        {u"AGUA MINERAL DEMO 1,5L", 1, 2, 2, u"UN", 1.1, 2.29, 400, u"7890000000154"},
        {u"SUCO DE UVA DEMO 1L", 1, 1, 3, u"UN", 6.9, 9.9, 90, u"7890000000161"},
        {u"CERVEJA PILSEN DEMO LATA 350ML", 1, 0, 0, u"CX", 32.0, 44.9, 60, u"7890000000178"},
        {u"ENERGETICO DEMO 250ML", 1, 1, 1, u"UN", 4.3, 6.49, 120, u"7890000000185"},
        {u"CHA GELADO DEMO 1,5L", 1, 2, 2, u"UN", 3.9, 5.79, 100, u"7890000000192"},
        {u"AGUA DE COCO DEMO 1L", 1, 2, 3, u"UN", 5.5, 7.99, 70, u"7890000000208"},
        {u"DETERGENTE NEUTRO DEMO 500ML", 2, 0, 0, u"UN", 1.6, 2.49, 300, u"7890000000215"},
        {u"SABAO EM PO DEMO 1KG", 2, 0, 1, u"UN", 8.9, 12.9, 140, u"7890000000222"},
        {u"AGUA SANITARIA DEMO 2L", 2, 1, 2, u"UN", 3.2, 4.69, 160, u"7890000000239"},
        {u"DESINFETANTE LAVANDA DEMO 2L", 2, 1, 3, u"UN", 4.1, 5.99, 130, u"7890000000246"},
        {u"AMACIANTE DEMO 2L", 2, 1, 0, u"UN", 7.4, 10.49, 100, u"7890000000253"},
        {u"ESPONJA MULTIUSO DEMO C/3", 2, 2, 1, u"UN", 2.1, 3.49, 250, u"7890000000260"},
        {u"LIMPADOR MULTIUSO DEMO 500ML", 2, 2, 2, u"UN", 2.9, 4.29, 180, u"7890000000277"},
        {u"PAPEL TOALHA DEMO C/2", 2, 0, 3, u"UN", 3.7, 5.49, 150, u"7890000000284"},
        {u"SACO DE LIXO DEMO 50L C/10", 2, 2, 0, u"UN", 4.4, 6.29, 120, u"7890000000291"},
        {u"ALCOOL 70 DEMO 1L", 2, 0, 1, u"KG", 6.1, 8.79, 110, u"7890000000307"},
    };

    // Stock limits of a few products, the first three below their minimum so that the purchase
    // suggestion has something to suggest.
    struct LimiteEstoque {
        const char16_t *descricao;
        double minimo;
        double maximo;
    };
    static const LimiteEstoque limites[] = {{u"CAFE TORRADO DEMO 500G", 120, 300},
                                            {u"LEITE EM PO DEMO 400G", 100, 250},
                                            {u"CERVEJA PILSEN DEMO LATA 350ML", 80, 200},
                                            {u"ARROZ TIPO 1 DEMO 5KG", 60, 240}};

    const QList<QVariant> fabricantes = salvaFabricantesDemonstracao(dm, who);
    // The NCMs' approximate tax burden, which the product register checks an NCM against.
    salvaIbptDemonstracao(db, who);

    const stock::ParametrosCadastroProduto parametros = stock::lerParametrosCadastroProduto(db);
    for (const ProdutoDemo &p : produtos) {
        stock::GravacaoProduto g;
        g.novo = true;
        g.produto = QVariantMap{
            {QStringLiteral("COD_EMP"), who.company},
            {QStringLiteral("DESCRICAO"), QString::fromUtf16(p.descricao)},
            {QStringLiteral("GRUPO"), grupos.at(p.grupo)},
            {QStringLiteral("FABRICANTE"), fabricantes.at(p.grupo)},
            {QStringLiteral("CLASSE"), classes.at(p.classe)},
            {QStringLiteral("MARCA"), marcas.at(p.marca)},
            {QStringLiteral("UNID"), QString::fromUtf16(p.unidade)},
            {QStringLiteral("PESO_LIQ"), 1.0},
            {QStringLiteral("PESO_BRUTO"), 1.1},
            {QStringLiteral("VR_COMPRA"), p.compra},
            {QStringLiteral("VR_VENDA"), p.venda},
            {QStringLiteral("LUCRO"), (p.venda / p.compra - 1.0) * 100.0},
            {QStringLiteral("COMISSAO"), 0.0},
            {QStringLiteral("ICMS"), 18.0},
            {QStringLiteral("ORIG_MERC"), QStringLiteral("0")},
            {QStringLiteral("SITTRIBUT"), QStringLiteral("00")},
            // Goods for resale, as the product window's new product starts.
            {QStringLiteral("TIPO_ITEM"), QStringLiteral("00")},
            {QStringLiteral("TIPO_INF_FISC"), QStringLiteral("1")},
            {QStringLiteral("INC_ICM"), QStringLiteral("S")},
            {QStringLiteral("FATOR"), 1.0},
            {QStringLiteral("FATORUN"), QString::fromUtf16(p.unidade)},
            {QStringLiteral("PE_QTD"), 1.0},
            {QStringLiteral("PE_UNID"), QString::fromUtf16(p.unidade)},
            {QStringLiteral("DT_CADASTRO"), QDateTime::currentDateTime()},
            {QStringLiteral("PROCODBAR"), QString::fromUtf16(p.ean)},
            {QStringLiteral("NBM"), QString::fromUtf16(kFiscalGrupos[p.grupo].ncm)},
            {QStringLiteral("CEST"), QString::fromUtf16(kFiscalGrupos[p.grupo].cest)},
            {QStringLiteral("CST_PIS"), QStringLiteral("01")},
            {QStringLiteral("CST_COFINS"), QStringLiteral("01")},
            {QStringLiteral("ALIQ_PIS"), 1.65},
            {QStringLiteral("ALIQ_COFINS"), 7.6},
            // A wholesaler pays no IPI: its sales are "saída não tributada".
            {QStringLiteral("CST_IPI"), QStringLiteral("53")},
            {QStringLiteral("IPI"), 0.0},
            {QStringLiteral("COD_ENQUAD_IPI"), QStringLiteral("999")},
            {QStringLiteral("COD_SET"), DemoSector},
        };
        for (const LimiteEstoque &l : limites)
            if (QStringView(l.descricao) == QStringView(p.descricao)) {
                g.produto.insert(QStringLiteral("EST_MIN"), l.minimo);
                g.produto.insert(QStringLiteral("EST_MAX"), l.maximo);
            }
        // The tax lines per state: inside São Paulo at 18 %, to Minas Gerais at 12 %.
        g.linhasFiscais.clear();
        for (const auto &[uf, cfop, aliquota] :
             {std::tuple{"SP", "5102", 18.0}, std::tuple{"MG", "6102", 12.0}})
            g.linhasFiscais.append(QVariantMap{
                {QStringLiteral("CFOP"), QLatin1String(cfop)},
                {QStringLiteral("UF"), QLatin1String(uf)},
                {QStringLiteral("ALIQ_ICMS"), aliquota},
                {QStringLiteral("RED_BC_ICMS"), 0.0},
                {QStringLiteral("COD_FISCAL"), DemoTaxedText},
                {QStringLiteral("MOD_BC_ICMS"), QStringLiteral("3")},
                {QStringLiteral("CST_PIS"), QStringLiteral("01")},
                {QStringLiteral("ALIQ_PIS"), 1.65},
                {QStringLiteral("CST_COFINS"), QStringLiteral("01")},
                {QStringLiteral("ALIQ_COFINS"), 7.6},
                {QStringLiteral("CST_IPI"), QStringLiteral("53")},
                {QStringLiteral("ALIQ_IPI"), 0.0},
                {QStringLiteral("COD_ENQUAD_IPI"), QStringLiteral("999")},
            });
        const stock::ResultadoGravacao r = stock::GravarProduto(db, parametros, g);
        if (!r.gravado)
            throw Error(r.mensagem);
        for (int filial : {1, 2}) {
            db::Transaction tx(db);
            stock::MovimentaEstoque(db, who.company, filial, r.codigo,
                                    QString::fromUtf16(p.unidade), QStringLiteral("E"),
                                    filial == 1 ? p.estoque : p.estoque / 2,
                                    QStringLiteral("Estoque inicial de demonstração"), who.nickname,
                                    QStringLiteral("2"));
            tx.commit();
        }
    }
    const int cidade = salvaCidade(db, who, QStringLiteral("SÃO PAULO"), QStringLiteral("SP"),
                                   QStringLiteral("01000000"), 3550308);
    const int cidadeFora = salvaCidade(db, who, QStringLiteral("BELO HORIZONTE"),
                                       QStringLiteral("MG"), QStringLiteral("30110000"), 3106200);
    const CarteiraDemo carteira = PreencheCobrancaDemonstracao(db, who);
    const int cpg = salvaCondicaoPagamento(db, who, QStringLiteral("30 DIAS DEMO"), 30, u"1"_s,
                                           u"15"_s, QStringLiteral("Boleto bancário"), &carteira);
    salvaCondicaoPagamento(db, who, QStringLiteral("À VISTA DEMO"), 0, u"0"_s, u"01"_s,
                           QStringLiteral("Dinheiro"));
    salvaClientes(db, who, cidade, cidadeFora, cpg);
    salvaFornecedores(db, who, cidade, cpg);
    PreencheVendasDemonstracao(db, who, SalvaItinerarioDemonstracao(db, who));
    salvaPdasDemonstracao(db, who);
    salvaConfiguracaoPdasDemonstracao(db, who);
    PreencheFinanceiroDemonstracao(db, who);
    PreencheComprasDemonstracao(db, who, senha);
    PreencheRecebimentoDemonstracao(db, who);
    PreencheLogisticaDemonstracao(db, who);
    PreencheArquivosFiscaisDemonstracao(db, who);
    PreencheSegmentacaoDemonstracao(db, who);
    PreencheServicosAutomaticosDemonstracao(db, who);
    // A handheld's order is one sales order up to 50 items, the most the order window takes;
    // unset, the capture would make each item an order of its own.
    db.exec(u"UPDATE VD_PARAMETRO SET QTD_ITEM_PED = 50"_s);
    PreencheVarejoArmazemEPagarDemonstracao(db, who);
    PreencheCaixaDemonstracao(db, who);
    PreencheHistoricoVendasDemonstracao(db, who);
    PreencheUsuariosDemonstracao(db, who, senha);
    PreencheAreasDoMesDemonstracao(db, who);
    PreencheMetasDemonstracao(db, who);
    PreencheNeoGridDemonstracao(db, who);
    PreencheParametrosFabricantesDemonstracao(db, who);
    PreencheEcommerceDemonstracao(db, who);
    PreencheB2BDemonstracao(db, who);
}

} // namespace tarvo::shell
