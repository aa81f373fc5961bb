/*
 * Fills a database with the demo's fiscal, sales, target and store-integration records, mostly
 * through the same rule functions the registers save with, and by plain SQL where a table has no
 * register. Data flows through codes rather than objects: constants such as DemoSaleMovement and
 * the literal sellers 1 to 3 are written by one step and used by later ones, so several steps
 * compare a generated code with the expected one. PreparaFiscalDemonstracao comes first, because
 * the movement type refers to its treatments. PreencheVendasDemonstracao follows, and the target
 * and integration fills rely on the sellers, movement type or customers it leaves. A refusal
 * returned by a rule becomes an Error, which stops the fill at that point.
 */
#include "shell/demo_sales_data.h"

#include "catalogue/fiscal_texts.h"
#include "catalogue/side_registers.h"
#include "catalogue/tdm_est2.h"
#include "commercial/frm_tipo_mov_venda_rules.h"
#include "commercial/layouts_pedido.h"
#include "commissions/comissao_diferenciada.h"
#include "commissions/comissao_margem_lucro.h"
#include "commissions/metas_vendas.h"
#include "framework/app/audit_log.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "integrations/parametros_neogrid.h"
#include "integrations/accera_parametros.h"
#include "integrations/kelloggs_parametros.h"
#include "integrations/gerenciamento_ecommerce.h"
#include "integrations/parametros_ecommerce.h"
#include "pricing/price_list.h"
#include "sales/cadastro_cliente.h"
#include "sales/logins_b2b.h"
#include "sales/lojas_b2b.h"
#include "salesforce/jobs_b2b.h"
#include "sales/tdm_venda.h"
#include "shell/demo_cadastros_admin.h"
#include "salesforce/cadastro_agendamento.h"
#include "salesforce/jobs_integracao.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QSqlQuery>

#include <utility>
#include <vector>

namespace tarvo::shell {

namespace {

using namespace Qt::StringLiterals;
using Coluna = std::pair<const char *, QVariant>;

// One row of a register without a window; the column names are this file's own, the values
// are bound.
void insere(db::Database &db, const char *table, const std::vector<Coluna> &colunas)
{
    // The three lists grow in step, so the nth name, marker and value belong together. Columns A
    // and B give "INSERT INTO T (A, B) VALUES (?, ?)" with two bound values. Table and column
    // names become part of the SQL text, so callers must pass fixed names, not data.
    QStringList nomes;
    QStringList marcas;
    QVariantList valores;
    for (const Coluna &c : colunas) {
        nomes << QLatin1String(c.first);
        marcas << u"?"_s;
        valores << c.second;
    }
    db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(QLatin1String(table), nomes.join(u", "_s),
                                                     marcas.join(u", "_s)),
            valores);
}

// Null stands for "no row", so the query must select something that cannot be null itself. The
// callers select the literal 1; a nullable column would make a found row look missing.
bool existe(db::Database &db, const char *sql, const QVariantList &params)
{
    return !db.scalar(QString::fromLatin1(sql), params).isNull();
}

// The pointers refer to zero-terminated UTF-16 literals, which live as long as the program.
// QString::fromUtf16 reads up to that terminator, so no lengths are kept here.
struct FilialDemo {
    int codigo;
    const char16_t *cnpj;
    const char16_t *ie;
    const char16_t *endereco;
    const char16_t *numero;
};

// Both statements are updates, so the row of branch 1 and the state rows must already exist. The
// branch is found by company and code, the state by its abbreviation alone.
void identidadeFiscalDasFiliais(db::Database &db, const UsuarioDemo &who)
{
    // The second branch is saved through the branch register's rules (demo_cadastros_admin).
    static const FilialDemo filiais[] = {
        {1, DemoBranchCnpj, u"123456785004", u"AVENIDA DAS INDUSTRIAS DEMO", u"1000"},
    };
    // 5102 is the branches' internal operation that SINTEGRA declares; real branches (not
    // virtual) with fiscal dates by issue are listed by the tax files.
    for (const FilialDemo &f : filiais)
        db.exec(u"UPDATE TDIVISAO SET CNPJ = ?, IE = ?, CRT = 3, ENDERECO = ?, NUMERO = ?,"
                " BAIRRO = 'CENTRO', CIDADE = ?, CEP = '01001000', TELEFONES = '1130000000',"
                " COD_CID_IBGE = 3550308, COD_CFO = 5102, VIRTUAL = 'N', TIPO_DATAFISCAL = 0"
                " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {QString::fromUtf16(f.cnpj), QString::fromUtf16(f.ie),
                 QString::fromUtf16(f.endereco), QString::fromUtf16(f.numero), u"SÃO PAULO"_s,
                 who.company, f.codigo});
    // The states the demo sells to, with the IBGE codes the NF-e keys and addresses carry.
    for (const auto &[uf, ibge] : {std::pair{"SP", 35}, {"MG", 31}})
        db.exec(u"UPDATE T_ESTADOS SET COD_IBGE = ? WHERE SIGLA = ?"_s,
                {ibge, QLatin1String(uf)});
}

// A register's dataset over its table, written through by key.
void abreRegistro(db::Dataset &d, const QString &table, int company, const QString &ordem = {})
{
    // The table and order are pasted into the SQL while the company stays a parameter. TCLIENTES
    // with order COD_CLI gives "SELECT * FROM TCLIENTES WHERE COD_EMP = :COD_EMP ORDER BY
    // COD_CLI". With no order given, the clause is left out and the row order is not defined.
    d.setSql(u"SELECT * FROM %1 WHERE COD_EMP = :COD_EMP"_s.arg(table) +
             (ordem.isEmpty() ? QString() : u" ORDER BY "_s + ordem));
    // The parameter belongs to the SQL set above, and its value has to be there before Open runs
    // the query.
    d.ParamByName(u"COD_EMP"_s).SetValue(company);
    // Names the table that posted rows are written to, which is how callers such as
    // salvaVendedores can append and post without any INSERT of their own.
    d.setUpdateTable(table);
    d.Open();
}

// The fiscal text of fully taxed goods, through the fiscal texts register's save: ICMS 00,
// booked by the entry's rule; its code is the first of the table.
void salvaTextoFiscal(db::Database &db, const UsuarioDemo &who)
{
    // The register's save assigns the code, and the check at the end ties it to DemoTaxedText. If
    // the table already held texts and numbered this one differently, the fill would stop instead
    // of leaving that constant pointing at another text.
    db::Dataset textos(db);
    catalogue::abreTextosFiscais(textos, who.company);
    textos.Append();
    textos.FieldByName(u"DESCRICAO"_s).SetValue(u"TRIBUTADA INTEGRALMENTE"_s);
    textos.FieldByName(u"TRIB_ICMS"_s).SetValue(u"00"_s);
    textos.FieldByName(u"ESCRITURACAO_LV_ICMS"_s).SetValue(u"2"_s);
    // This save answers with a verdict and carries no message, so the error text is supplied here.
    if (catalogue::gravaTextoFiscal(textos, {who.company, who.user, who.name}) !=
        catalogue::Verificacao::Aceita)
        throw Error(u"Texto fiscal de demonstração recusado."_s);
    if (textos.FieldByName(u"COD_FISCAL"_s).AsInteger() != DemoTaxedText)
        throw Error(u"Texto fiscal de demonstração com código inesperado."_s);
}

// One full-page layout per branch, never designed: it prints the built-in design. Through the
// layout register's checks and stamps, the codes drawn as it draws them.
void salvaLayoutsPedido(db::Database &db, const UsuarioDemo &who)
{
    // Called from parametrosFaturamento, so the transactions opened in the loop start while the
    // one of PreparaFiscalDemonstracao is still open.
    db::Dataset layouts(db);
    abreRegistro(layouts, commercial::TabelaLayoutsPedidos, who.company);
    for (int filial : {1, 2}) {
        const QString nome = u"PEDIDO DE VENDA"_s;
        // The name and branch are checked before Append, so a refused layout leaves no half-filled
        // row in the dataset.
        const commercial::Recusa r =
            commercial::VerificaLayoutPedido(db, who.company, filial, 0, nome);
        if (!r.aceita())
            throw Error(r.mensagem);
        layouts.Append();
        // The lambda writes to whichever row the dataset is on, so it may be used only after
        // Append has opened the new one.
        const auto set = [&layouts](const char *field, const QVariant &value) {
            layouts.FieldByName(QLatin1String(field)).SetValue(value);
        };
        set("COD_EMP", who.company);
        set("COD_DIV", filial);
        set("NOME_LAYOUT", nome);
        set("IMP_DEVOL_VINC", u"N"_s);
        set("IMP_MEIA_PAGINA", u"N"_s);
        db::Transaction tx(db);
        // The stamp has to come before Post, because it changes the row that Post writes. The code
        // compared below is read only after both.
        commercial::CarimbaLayoutPedido(db, layouts, true, who.nickname);
        layouts.Post();
        tx.commit();
        // The check passes only if numbering runs on across the branches: the first layout must
        // get code 1 for branch 1, the second code 2 for branch 2. The order of the loop is
        // therefore part of the result.
        if (layouts.FieldByName(u"COD_LAYOUT"_s).AsInteger() != filial)
            throw Error(u"Layout de pedido de demonstração com código inesperado."_s);
    }
}

// One stock sector per branch, through the stock sectors register's save; the sectors take the
// branches' codes.
void salvaSetoresEstoque(db::Database &db, const UsuarioDemo &who)
{
    // The dataset is obtained from dm and used by reference, so dm must stay alive for as long as
    // rows is in use.
    catalogue::Tdm_est2 dm(db);
    db::Dataset &rows = catalogue::datasetCadastro(dm, catalogue::Cadastro::SetEstoque);
    catalogue::AbreTodosCadastro(rows, catalogue::Cadastro::SetEstoque, who.company);
    for (int filial : {1, 2}) {
        rows.Append();
        // Runs on the fresh row before the demo's own values are set, so the values below have the
        // last word over anything it fills in.
        catalogue::NovoRegistroCadastro(rows, catalogue::Cadastro::SetEstoque, who.company);
        rows.FieldByName(u"COD_FIL"_s).SetValue(filial);
        rows.FieldByName(u"DESCRICAO"_s)
            .SetValue(filial == 1 ? u"DEPÓSITO MATRIZ"_s : u"DEPÓSITO FILIAL NORTE"_s);
        rows.FieldByName(u"SETOR_ABREV"_s).SetValue(filial == 1 ? u"MTZ"_s : u"NRT"_s);
        const catalogue::Recusa r =
            catalogue::SalvaCadastro(rows, catalogue::Cadastro::SetEstoque, who.company,
                                     who.user, who.name, who.nickname);
        if (!r.aceita())
            throw Error(r.mensagem);
        // The loop order carries meaning again: sector 1 must be the main branch's and sector 2
        // the northern branch's. A table that already holds sectors would give other codes and end
        // the fill here.
        if (rows.FieldByName(u"COD_SET"_s).AsInteger() != filial)
            throw Error(u"Setor de estoque de demonstração com código inesperado."_s);
    }
}

// The CFOPs of a sale inside the state and to another state, and of its return.
void cfopsDeVenda(db::Database &db, const UsuarioDemo &who)
{
    // The last member is stored as FORA_ESTADO: "N" for a sale inside the state, "S" for one to
    // another state.
    struct Cfop {
        int codigo;
        const char16_t *descricao;
        const char *foraEstado;
    };
    for (const Cfop &c : {Cfop{5102, u"VENDA DE MERCADORIA", "N"},
                          Cfop{6102, u"VENDA DE MERCADORIA FORA DO ESTADO", "S"}}) {
        // A CFOP the company already has is left exactly as it is, with its own description and
        // flags, so this step can meet existing rows without duplicating them.
        if (existe(db, "SELECT 1 FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?",
                   {who.company, c.codigo}))
            continue;
        // The fiscal code is the same number kept as text, 5102 becoming "5102". Just this CFOP
        // gets a return code: 5102 stores "1202", while 6102 gets an invalid QVariant, which is
        // bound as NULL.
        insere(db, "TCFO",
               {{"COD_EMP", who.company},
                {"COD_CFO", c.codigo},
                {"COD_FISCAL", QString::number(c.codigo)},
                {"DESCRICAO", QString::fromUtf16(c.descricao)},
                {"EST", u"S"_s},
                {"MOV_ESTOQUE", u"S"_s},
                {"FORA_ESTADO", QLatin1String(c.foraEstado)},
                {"HAB_IMPORTACAO", u"N"_s},
                {"HAB_EXPORTACAO", u"N"_s},
                {"COD_FISCAL_DEVOL", c.codigo == 5102 ? QVariant(u"1202"_s) : QVariant()}});
    }
    // A sale inside the state comes back as 1202, into the stock.
    if (!existe(db, "SELECT 1 FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?", {who.company, 1202}))
        insere(db, "TCFO",
               {{"COD_EMP", who.company},
                {"COD_CFO", 1202},
                {"COD_FISCAL", u"1202"_s},
                {"DESCRICAO", u"DEVOLUÇÃO DE VENDA"_s},
                {"EST", u"E"_s},
                {"MOV_ESTOQUE", u"S"_s},
                {"CONTAS", u"N"_s},
                {"FORA_ESTADO", u"N"_s},
                {"HAB_IMPORTACAO", u"N"_s},
                {"HAB_EXPORTACAO", u"N"_s}});
}

// The treatments of a sale inside the state, to another state and of its return, the fiscal
// text of fully taxed goods and the stock sectors of the two branches.
void tratamentosFiscais(db::Database &db, const UsuarioDemo &who)
{
    // The codes are fixed rather than generated, because SalvaTipoMovimentoDemo writes the inside
    // and outside ones into the movement type without looking them up.
    struct Tratamento {
        int codigo;
        const char16_t *cfop;
        const char16_t *descricao;
    };
    // The three rows differ in code, CFOP and description and share all the flags, so a change to
    // a flag below reaches sales and returns alike. The CFOPs named here are those cfopsDeVenda
    // writes beforehand.
    for (const Tratamento &t :
         {Tratamento{DemoInsideTreatment, u"5102", u"VENDA DENTRO DO ESTADO"},
          Tratamento{DemoOutsideTreatment, u"6102", u"VENDA FORA DO ESTADO"},
          Tratamento{DemoReturnTreatment, u"1202", u"DEVOLUÇÃO DE VENDA"}})
        insere(db, "NF_TRAT_FISC",
               {{"COD_EMP", who.company},
                {"COD_TRAT_FISC", t.codigo},
                {"COD_FISCAL", QString::fromUtf16(t.cfop)},
                {"DESCRICAO", QString::fromUtf16(t.descricao)},
                {"ATIVO", u"S"_s},
                {"IPI", u"N"_s},
                {"TRIB_IPI", u"N"_s},
                {"TRIB_PIS_COFINS", u"S"_s},
                {"OCULTA_ICMS", u"N"_s},
                {"RED_BAS_CALC_FE", u"N"_s},
                {"ICMS_ST_VR_COMPRA", u"N"_s},
                {"ST_RED_BCICMS", u"N"_s},
                {"IND_FINAL", 0},
                {"IND_PRES", 1},
                {"CALC_DIFAL", 1},
                {"RESSARCIMENTO_ST", u"N"_s}});
    salvaTextoFiscal(db, who);
    // Writes sectors for branches 1 and 2, so the second branch must already have been saved;
    // PreparaFiscalDemonstracao does that before calling this function.
    salvaSetoresEstoque(db, who);
}

// The sales, stock, receivable and invoice parameters a sale reads, the invoice configuration
// and series of each branch, and the NF-e settings in homologation.
void parametrosFaturamento(db::Database &db, const UsuarioDemo &who)
{
    // The order prints with the stored layout "21": its print dialog offers the printer, the
    // screen or a PDF in the home folder, which a machine with no printer needs.
    db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '1', TIPO_IMP_PED_VDA = '21',"
            " QTDVIASIMPGRAFPED = 1, HAB_DATA_FATURAMENTO = 'S', ALTERA_DATA_FATURAMENTO = 'S'"_s);
    salvaLayoutsPedido(db, who);
    // This update has no WHERE clause, as with VD_PARAMETRO above: the setting applies to every
    // row of the table, not to one company. NF_PARAMETROS below is narrowed to the demo's company.
    db.exec(u"UPDATE CE_PARAMETRO SET TIPO_CALC_VR_VENDA = 0"_s);
    // An UPDATE on an empty table would change nothing, so a row is inserted here when there is
    // none. A row that already exists keeps its own values.
    if (!existe(db, "SELECT 1 FROM CR_PARAMETROS", {}))
        db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
    // Orders are not split by the branches of their items' sectors: said, not left empty,
    // since an empty value counts as a split.
    // A return moves both balances back.
    db.exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'N', ORIGEM_CFOP_NF = 'M',"
            " HABFATITESLDNEG = 'N', HAB_PRODUTO_KIT = 'N', TIPO_MOV_DEVOL = 2 WHERE COD_EMP = ?"_s,
            {who.company});
    // Both branches use series 1 for invoices and for MDF-e; the COD_DIV column is what keeps
    // their rows apart.
    for (int filial : {1, 2})
        insere(db, "NF_CFG_P",
               {{"COD_EMP", who.company},
                {"COD_DIV", filial},
                {"MICRO_EMP", u"N"_s},
                {"NF", 0},
                {"SERIE", u"1"_s},
                {"ESPECIE", u"NFE"_s},
                {"TAMANHO", 66},
                {"IMP_NONF", u"S"_s},
                // An NF-e is not bound by a paper form's lines: keyed invoices take any number.
                {"IMP_NF_VARIOS_FORM", u"S"_s},
                // The loads' MDF-e are numbered from 1 in series 1.
                {"MDFE", 1},
                {"MDFE_SERIE", u"1"_s}});

    const QString pasta = homePath(u"NFe"_s);
    // The password is sealed once, before it goes near the table, and the same sealed value serves
    // both branches. Storing the result of demoCertificatePassword directly would put plain text
    // in the column.
    const QString senha = sealCredential(db, demoCertificatePassword());
    for (int filial : {1, 2}) {
        // The member call binds before the plus, so only the literal is searched for %1 and a
        // percent sign in the home path is left alone. Branch 2 gives the NFe folder followed by
        // "/2/". The closing slash matters, because the paths below are formed by plain
        // concatenation.
        const QString raiz = pasta + u"/%1/"_s.arg(filial);
        // The empty name creates the branch's own folder, and mkpath creates missing parents and
        // accepts folders that already exist. The names must match the PATHXML columns written
        // below: "lotes" here is the "lotes/" of PATHXML_LOTE_NFE.
        for (const char *sub : {"", "lotes", "status", "distribuicao", "cancelamento",
                                "inutilizacao", "cce", "mdfe", "mdfe/distribuicao",
                                "mdfe/encerrados", "mdfe/cancelados"})
            QDir().mkpath(raiz + QLatin1String(sub));
        // Only the owner may list, write or enter these two levels. On Unix that also closes the
        // subfolders to other users, since reaching them means passing through their parents. The
        // common folder is simply set again for the second branch.
        for (const QString &d : {pasta, raiz})
            QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
        // The row is identified by branch alone and has no company column. Each path points into
        // that branch's own folder, so the two branches do not mix their XML files, while the
        // certificate and its sealed password are shared.
        insere(db, "NFE_PARAMETROS",
               {{"NFE_COD_DIV", filial},
                {"UF_EMISSAO", u"SP"_s},
                {"ID_ULT_LOTE", 0},
                {"QTD_NF_LOTE", 50},
                {"PATH_CERTIFICADO_DIGITAL", demoCertificateFile()},
                {"SENHA_CERTIFICADO_DIGITAL", senha},
                {"PATHXML_NFE", raiz},
                {"PATHXML_LOTE_NFE", raiz + u"lotes/"_s},
                {"PATHXML_STATUS_SERVICO", raiz + u"status/"_s},
                {"PATHXML_DISTRIBUICAONFE", raiz + u"distribuicao/"_s},
                {"PATHXML_CANCELAMENTO", raiz + u"cancelamento/"_s},
                {"PATHXML_INUTILIZACAO", raiz + u"inutilizacao/"_s},
                {"PATHXML_CCE", raiz + u"cce/"_s},
                {"PATHXML_MDFE", raiz + u"mdfe/"_s},
                {"PATHXML_MDFEDISTRIBUICAO", raiz + u"mdfe/distribuicao/"_s},
                {"PATHXML_MDFEENCERRADOS", raiz + u"mdfe/encerrados/"_s},
                {"PATHXML_MDFECANCELADOS", raiz + u"mdfe/cancelados/"_s},
                {"TIPO_IMP_DAMDFE", 0},
                // The loads carry the branch's own goods, weighed in kilograms; the system's
                // technical contact is the demo's own.
                {"MDFE_TIPO_EMITENTE", 2},
                {"MDFE_TIPO_TRANSP", 1},
                {"MDFE_UNID_MEDIDA", u"01"_s},
                {"CNPJ_RESP_TEC", u"12345678000195"_s},
                {"CONTATO_RESP_TEC", u"SUPORTE DEMONSTRACAO"_s},
                {"EMAIL_RESP_TEC", u"suporte@demonstracao.invalid"_s},
                {"FONE_RESP_TEC", u"1130000000"_s}});
    }
    // The folder of the suppliers' NF-e files that the incoming NF-e window lists.
    const QString entrada = pasta + u"/Entrada/"_s;
    // mkpath also returns true when the folder is already there, so the error means it could not
    // be created. Stopping here keeps a missing folder's path out of CE_PARAMETRO, which is
    // updated below.
    if (!QDir().mkpath(entrada))
        throw Error(u"Não foi possível criar a pasta %1."_s.arg(entrada));
    QFile::setPermissions(entrada, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    db.exec(u"UPDATE CE_PARAMETRO SET PATH_XML_ENTRADA = ?"_s, {entrada});
    // Homologation ('2'), normal operation: the demo's documents have no fiscal value.
    insere(db, "NFE_STATUS",
           {{"COD_DIV_PADRAO", 1},
            {"AMBIENTE", u"2"_s},
            {"TIPO_OPERACAO", u"1"_s},
            {"AMBIENTE_MDFE", u"2"_s},
            {"TIPO_OPERACAO_MDFE", u"1"_s},
            {"TIMEOUT_SERVICO", 30}});
}

// Two sellers under one supervisor, who sells too. No seller register is built yet: they are
// written through the dataset the seller lists read.
void salvaVendedores(db::Database &db, const UsuarioDemo &who)
{
    // The supervisor is itself a seller code. All three rows hold 1, so seller 1 is her own
    // supervisor and the row she points at is her own.
    struct Vendedor {
        int codigo;
        const char16_t *nome;
        int supervisor;
    };
    db::Dataset d(db);
    abreRegistro(d, u"VD_VENDEDOR"_s, who.company);
    for (const Vendedor &v : {Vendedor{1, u"SUPERVISORA MARTA DEMO", 1},
                              Vendedor{2, u"VENDEDOR CARLOS DEMO", 1},
                              Vendedor{3, u"VENDEDORA LUCIA DEMO", 1}}) {
        d.Append();
        d.FieldByName(u"COD_EMP"_s).SetValue(who.company);
        // The codes are set here and not generated, because later steps use them as literals:
        // completaClientes assigns sellers 2 and 3, salvaComissoesDemo pays seller 2, and the
        // targets cover 1 to 3.
        d.FieldByName(u"COD_VEND"_s).SetValue(v.codigo);
        d.FieldByName(u"NOME"_s).SetValue(QString::fromUtf16(v.nome));
        d.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
        d.FieldByName(u"COD_SUP_VDA"_s).SetValue(v.supervisor);
        // This is the same list "A" that salvaVigenciaLista puts in force and completaClientes
        // gives to the customers; the three places have to change together.
        d.FieldByName(u"COD_LSTPRC"_s).SetValue(u"A"_s);
        d.Post();
    }
}

// A sale that moves stock and bears a receivable; its code is the first of the table.
void salvaTipoMovimento(db::Database &db, const UsuarioDemo &who)
{
    // Later steps use DemoSaleMovement without looking it up, so any other generated code must
    // stop the fill here, before the user row, targets or integrations refer to a wrong type.
    if (SalvaTipoMovimentoDemo(db, who, u"VENDA DE MERCADORIA"_s, u"VENDA"_s, false) !=
        DemoSaleMovement)
        throw Error(u"Tipo de movimento de demonstração com código inesperado."_s);
}

// The customer row's columns as the register's window hands them to the save.
QVariantMap camposDoRegistro(const db::Dataset &registro)
{
    // Reads the current row as it stands, including values set since Edit, so the moment of the
    // call decides whether it returns the old or the new customer. Names are put in upper case so
    // that lookups such as "CNPJ" match whatever case the database reports. Calculated fields are
    // skipped, being no stored columns.
    QVariantMap campos;
    for (int i = 0; i < registro.FieldCount(); ++i)
        if (!registro.Fields(i).Calculated())
            campos.insert(registro.Fields(i).FieldName().toUpper(), registro.Fields(i).Value());
    return campos;
}

// The state of each of the company's cities.
QMap<int, QString> ufsDasCidades(db::Database &db, int company)
{
    // States are trimmed because fixed-width columns may come back padded, and "MG " would not
    // equal "MG" in completaClientes. A city that is not in the map yields an empty state there.
    QMap<int, QString> ufs;
    QSqlQuery q = db.exec(u"SELECT COD_CID, UF FROM TCIDADES WHERE COD_EMP = ?"_s, {company});
    while (q.next())
        ufs.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    return ufs;
}

// Each customer through the full customer register's save, as its window saves an
// alteration: the number taken out of the street, companies ICMS taxpayers with their state
// registration, each with a seller. The save gives the customer its main delivery and billing
// addresses, the delivery one (code 1) the one its orders take.
void completaClientes(db::Database &db, const UsuarioDemo &who, int itinerario)
{
    // Used in rotation for companies outside MG, so a fourth such company gets the first number
    // again.
    static const char16_t *const inscricoes[] = {u"110042490114", u"222333440052",
                                                 u"333444550060"};
    sales::ContextoCliente ctx;
    ctx.company = who.company;
    ctx.user = who.user;
    ctx.nome = who.name;
    ctx.apelido = who.nickname;
    ctx.hoje = QDate::currentDate();
    ctx.agora = db.serverDateTime();
    db::Dataset registro(db);
    // The order by COD_CLI makes the run repeatable: which company receives which state
    // registration depends on the order in which rows are read.
    abreRegistro(registro, u"TCLIENTES"_s, who.company, u"COD_CLI"_s);
    const QMap<int, QString> estados = ufsDasCidades(db, who.company);
    // Counts only companies outside MG, since the increment sits in that branch of the choice
    // below. With companies in SP, MG and SP, they get the first number, the fixed MG number and
    // the second number.
    int empresa = 0;
    for (registro.First(); !registro.Eof(); registro.Next()) {
        // Taken before Edit, so it holds the stored values. The remembered fields below must come
        // from this copy and not from the edited row, or the save would be told that nothing had
        // differed before.
        const QVariantMap lido = camposDoRegistro(registro);
        sales::CadastroCliente c;
        c.novo = false;
        c.cnpjLembrado = lido.value(u"CNPJ"_s).toString().trimmed();
        // A customer without a seller becomes 0 here, because toInt turns NULL into 0. The route
        // and sequence fields below are handed over as QVariant, so for them NULL stays distinct
        // from 0.
        c.vendedorLembrado = lido.value(u"VENDEDOR"_s).toInt();
        c.itinerarioLembrado = lido.value(u"ITNCOD"_s);
        c.sequenciaLembrada = lido.value(u"SEQ_ENTREGA"_s);
        c.itinerarioSecLembrado = lido.value(u"ITNCOD_SEC"_s);
        c.sequenciaSecLembrada = lido.value(u"SEQ_ENTREGA_SEC"_s);
        c.enderecoLembrado = sales::TextoEnderecoCliente(lido);

        const int codigo = lido.value(u"COD_CLI"_s).toInt();
        const QString uf = estados.value(lido.value(u"CIDADE"_s).toInt());
        const QString endereco = lido.value(u"ENDERECO"_s).toString();
        // The last comma divides street and number: "RUA A, BLOCO B, 12" becomes "RUA A, BLOCO B"
        // and "12". With no comma (-1), or one at the very start (0), the whole text stays in the
        // street and the number becomes "S/N".
        const qsizetype virgula = endereco.lastIndexOf(u',');
        const bool juridica = lido.value(u"PESSOA_FJ"_s).toString().trimmed() == u"J"_s;
        // Stays an invalid QVariant for a person, so the state registration is set to NULL, in
        // line with the "N" given as ICMS taxpayer below.
        QVariant ie;
        if (juridica)
            ie = uf == u"MG"_s ? u"0620002000015"_s : QString::fromUtf16(inscricoes[empresa++ % 3]);
        registro.Edit();
        // Among the values set through this, the seller follows from the customer code: 4 gives 2
        // + 0 = 2 and 5 gives 2 + 1 = 3, so sellers 2 and 3 share the customers and seller 1 gets
        // none.
        const auto set = [&registro](const char *field, const QVariant &value) {
            registro.FieldByName(QLatin1String(field)).SetValue(value);
        };
        set("ENDERECO", virgula > 0 ? endereco.left(virgula).trimmed() : endereco);
        set("NUMERO", virgula > 0 ? endereco.mid(virgula + 1).trimmed() : u"S/N"_s);
        set("UF", uf);
        set("IE", ie);
        set("CONTRIBUINTE_ICMS", juridica ? u"S"_s : u"N"_s);
        set("VENDEDOR", 2 + codigo % 2);
        set("TELEFONES", u"1140000000"_s);
        set("COD_LSTPRC", u"A"_s);
        // Every customer on the demo route, in code order.
        set("ITNCOD", itinerario);
        set("SEQ_ENTREGA", codigo);
        // Collected while the edit is still pending, so these are the new values. This call and
        // the two images after it must stay ahead of Cancel, which throws the edit away.
        c.cliente = camposDoRegistro(registro);
        app::MontaImagemRegistro(registro, u"OV"_s, c.imagemAnterior);
        app::MontaImagemRegistro(registro, u"VA"_s, c.imagemAtual);
        // The save writes the row itself; the dataset only held the edit.
        registro.Cancel();
        // The dataset is back in its read state here, so the loop can move on with Next; what gets
        // stored is what c carries. The last customer's success does not make the run permanent,
        // as the commit belongs to PreencheVendasDemonstracao.
        const sales::ResultadoGravacao r = sales::GravaCadastroCliente(db, c, ctx, nullptr);
        // A refusal with text is passed on as it is. A failure without one, or with an empty
        // message, gets an error that at least names the customer's code.
        if (!r.gravado)
            throw Error(r.recusa && !r.recusa->mensagem.isEmpty()
                            ? r.recusa->mensagem
                            : u"Cliente de demonstração %1 não gravado."_s.arg(codigo));
    }
}

// The price list holds from the first day for ten years: its header through the price list
// register's checks and save, its items and ranges opened as the window opens them.
void salvaVigenciaLista(db::Database &db, const UsuarioDemo &who)
{
    const QString lista = u"A"_s;
    // Holds the header, item and range datasets together. The reference below points into it, so
    // it must outlive every use of the header.
    sales::Tdm_venda dm(db);
    db::Dataset &cabecalho = dm.adodtsListaPreco;
    cabecalho.ParamByName(u"COD_EMP"_s).SetValue(who.company);
    cabecalho.Open();
    // Besides proving that the list exists, this moves the dataset to its row. Edit works on the
    // current row, so without it another list could receive the new dates.
    if (!cabecalho.Locate(u"COD_LSTPRC"_s, lista))
        throw Error(u"Lista de preço de demonstração não encontrada."_s);
    // The items and ranges are opened before the save because GravaListaPreco is handed all three
    // datasets, though only the header changes here.
    dm.AbreItensListaPreco(lista, 0, {});
    const QDate hoje = QDate::currentDate();
    cabecalho.Edit();
    // Starting at midnight of the day before puts today inside the period at any hour. The end is
    // set to 23:59:59 so that the final day counts in full.
    cabecalho.FieldByName(u"DT_VIGENCIA_INICIO"_s)
        .SetValue(QDateTime(hoje.addDays(-1), QTime(0, 0)));
    cabecalho.FieldByName(u"DT_VIGENCIA_FINAL"_s)
        .SetValue(QDateTime(hoje.addYears(10), QTime(23, 59, 59)));
    // The header is checked with its edit still pending. This function never posts it, so
    // GravaListaPreco receives the changed row in that state.
    if (const pricing::RecusaLista r = pricing::ValidaCabecalhoLista(cabecalho, false);
        r.recusado())
        throw Error(r.mensagem);
    pricing::GravaListaPreco(db,
                             {cabecalho, dm.adodtsListaPrecoItem, dm.adodtsLstPrcItmQtd,
                              who.company, who.user, pricing::PesoLista(db, who.company, lista)});
}

// The seller Carlos earns by the order's margin (1 % up to 20 %, 2 % above) for a year from
// today, and 0,50 a unit on the first product of the catalogue; saved through their rules.
void salvaComissoesDemo(db::Database &db, const UsuarioDemo &who)
{
    const commissions::ContextoComissao ctx{who.company, who.user, who.name, who.nickname};
    commissions::RegraMargemLucro regra;
    regra.vendedor = 2;
    // The server's date is used rather than the local clock's, so the rule starts on the day the
    // database itself is at.
    regra.inicio = db::DataServidor(db).date();
    regra.fim = regra.inicio.addYears(1);
    // The rates are in hundredths of a percent: 100 is 1 % and 200 is 2 %. The second range starts
    // just above the first, at 20.0001 against 20, so a margin of exactly 20 falls in the first
    // range alone.
    const QList<commissions::FaixaMargemLucro> faixas{
        {u"TODAS"_s, 0, commissions::emDecimosDeMilesimo(20), 100},
        {u"TODAS"_s, commissions::emDecimosDeMilesimo(20.0001), commissions::kMargemCem, 200}};
    // An empty result means the rule was saved; a filled one holds the refusal.
    if (const auto recusa = commissions::SalvaComissaoMargemLucro(db, ctx, regra, faixas))
        throw Error(recusa->mensagem);
    // MIN over no rows still returns one row holding NULL. A company without products therefore
    // ends here quietly, with the margin commission saved and no per-unit one.
    const QVariant produto =
        db.scalar(u"SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = ?"_s, {who.company});
    if (produto.isNull())
        return;
    commissions::ComissaoDiferenciada negociada;
    negociada.vendedor = 2;
    negociada.item = produto.toInt();
    negociada.valor = 0.5;
    negociada.ativo = true;
    if (const auto recusa = commissions::SalvaComissaoDiferenciada(db, ctx, negociada))
        throw Error(recusa->mensagem);
}

} // namespace

// Checks the description and short name, appends a row to the movement list's dataset, lets the
// movement rules save it and returns the code it received. The two fiscal treatments are written
// as constants, so tratamentosFiscais must have created them. No transaction is opened here;
// salvaTipoMovimento runs it inside its caller's.
int SalvaTipoMovimentoDemo(db::Database &db, const UsuarioDemo &who, const QString &descricao,
                           const QString &apelido, bool consignacao)
{
    commercial::TipoMovimentoEditado editado;
    editado.empresa = who.company;
    editado.descricao = descricao;
    editado.apelido = apelido;
    editado.ativo = u"S"_s;
    if (const commercial::RecusaTipoMov recusa = commercial::ValidaTipoMovimento(db, editado);
        recusa.recusado())
        throw Error(recusa.mensagem);
    // The SQL and its parameters come from the same call and must be set as a pair, since the
    // values fill the markers of that very text.
    const commercial::ComandoTiposMovimento lista =
        commercial::PesquisaTiposMovimento(who.company, 0, QString(), false, true);
    db::Dataset tipos(db);
    tipos.setSql(lista.sql);
    tipos.setParams(lista.params);
    tipos.setUpdateTable(u"VD_TIPOMOVTO"_s);
    // Caching is switched on before the dataset opens and no Post follows below: the appended row
    // is left pending for GravaTipoMovimento to write.
    tipos.SetCachedUpdates(true);
    tipos.Open();
    tipos.Append();
    const auto set = [&tipos](const char *field, const QVariant &value) {
        tipos.FieldByName(QLatin1String(field)).SetValue(value);
    };
    set("APELIDO", editado.apelido);
    set("DESCRICAO", editado.descricao);
    set("TIPO", u"S"_s);
    set("ATIVO", editado.ativo);
    set("HAB_VENDA", u"S"_s);
    set("HAB_ESTOQUE", u"S"_s);
    set("HAB_FINANCEIRO", u"S"_s);
    set("DEVOLUCAO", u"N"_s);
    set("TIPO_FISC", editado.tipoFisc);
    set("COD_TRAT_FISC_EST", DemoInsideTreatment);
    set("COD_TRAT_FISC_FORA", DemoOutsideTreatment);
    // Without consignment the field is not touched at all, so the row keeps whatever Append gave
    // it instead of an explicit "N".
    if (consignacao)
        set("CONSIGNACAO", u"S"_s);
    commercial::GravaTipoMovimento(db, tipos, nullptr, {who.company, who.user, who.nickname});
    // The code can be read only now, because the row had none when it was filled. The dataset must
    // still be on the new row at this point.
    return tipos.FieldByName(u"COD_TIPO_OP"_s).AsInteger();
}

QString demoCertificateFile()
{
    // Only builds the path and neither creates the file nor checks for it. The same path is stored
    // for both branches, so they share one certificate.
    return homePath(u"demo-sefaz/certificado-demo.pfx"_s);
}

QString demoCaFile()
{
    return homePath(u"demo-sefaz/ac-demo.pem"_s);
}

QString demoCertificatePassword()
{
    // Returns plain text, which parametrosFaturamento seals before storing. The value has to match
    // the certificate file, so the two can only be changed together.
    return u"Tarvo#A1-teste"_s;
}

// Works in three stages: CFOPs and the first branch's identity, then the second branch, then
// whatever is written for both branches. The first stage is committed separately, so a failure in
// a later one leaves it in the database.
void PreparaFiscalDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    {
        // The inner block ends this transaction before SalvaSegundaFilialDemonstracao is called,
        // so the branch's save finds the CFOPs already committed and does not run inside this
        // transaction.
        db::Transaction tx(db);
        cfopsDeVenda(db, who);
        identidadeFiscalDasFiliais(db, who);
        tx.commit();
    }
    // Its default CFOP is one of those above; its stock sectors come next.
    SalvaSegundaFilialDemonstracao(db, who);
    db::Transaction tx(db);
    // Runs before the parameters and in the same transaction as they do, so treatments, sectors
    // and invoice settings are committed together.
    tratamentosFiscais(db, who);
    parametrosFaturamento(db, who);
    tx.commit();
}

// Runs the sales steps under one transaction, committed only after the last. The order follows the
// references: sellers come before the customers and commissions that name them, and the movement
// type before the user row that defaults to it. The itinerario code is written to each customer as
// given, so it should be that of an existing route.
void PreencheVendasDemonstracao(db::Database &db, const UsuarioDemo &who, int itinerario)
{
    db::Transaction tx(db);
    salvaVendedores(db, who);
    salvaTipoMovimento(db, who);
    // No user register is built yet: the user's default movement type and the order's price
    // editing are written to the user row directly.
    db.exec(u"UPDATE TUSUARIOS SET TIPO_MOVTO_PADRAO = ?, EDIT_PRECO_PEDVENDA = 'S'"
            " WHERE COD_EMPRESA = ?"_s,
            {DemoSaleMovement, who.company});
    salvaVigenciaLista(db, who);
    completaClientes(db, who, itinerario);
    salvaComissoesDemo(db, who);
    tx.commit();
}

// Saves 3 sellers times 2 branches, six seller targets, and then two manufacturer targets for
// seller 2 in branch 1. It needs the sellers and the movement type of PreencheVendasDemonstracao,
// and no transaction is opened around the whole.
void PreencheMetasDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    using namespace commissions;
    const ContextoMeta ctx{who.company, who.user, who.nickname};
    // In Qt's format, capital MM is the month and small mm the minutes, so March gives a text
    // starting with "03/". Taking the date from the server keeps the targets in the database's
    // current month.
    const QString mes = db.serverDateTime().date().toString(u"MM/yyyy"_s);
    // Turns a refusal into an exception, so a refused target ends the fill and is not passed over
    // in silence.
    const auto grava = [&](TipoMetaVenda tipo, const MetaVenda &m) {
        const GravacaoMeta g = GravaMetaVenda(db, ctx, tipo, m);
        if (g.recusa)
            throw Error(g.recusa->mensagem);
    };
    for (const int vendedor : {1, 2, 3})
        for (const int filial : {1, 2}) {
            MetaVenda m;
            m.filial = filial;
            m.vendedor = vendedor;
            m.mesAno = mes;
            m.metaRs = DemoMetaVendedorRs;
            m.metaQtd = 1000;
            m.metaPedidos = 40;
            m.metaPosit = 20;
            m.diasUteis = 22;
            m.tiposMovimento = {DemoSaleMovement};
            grava(TipoMetaVenda::Vendedor, m);
        }
    // This and the next query return NULL when the company has no such rows. Both are needed
    // below, so a missing one throws; the seller targets have been through their save by then.
    const QVariant fabricante =
        db.scalar(u"SELECT MIN(COD_FABRIC) FROM CE_FABRICANTE WHERE COD_EMP = ?"_s, {who.company});
    const QVariant grupo =
        db.scalar(u"SELECT MIN(COD_GRUPO) FROM CE_GRUPOS WHERE COD_EMP = ?"_s, {who.company});
    if (fabricante.isNull() || grupo.isNull())
        throw Error(u"Metas de demonstração sem fabricante ou mercadoria."_s);
    MetaVenda geral;
    geral.filial = 1;
    geral.vendedor = 2;
    // For a target of type Fabricante, the dimension holds the manufacturer's code.
    geral.dimensao = fabricante.toInt();
    geral.mesAno = mes;
    geral.metaRs = 20000;
    geral.metaQtd = 400;
    geral.diasUteis = 22;
    geral.tiposMovimento = {DemoSaleMovement};
    grava(TipoMetaVenda::Fabricante, geral);
    // The copy keeps branch, seller, manufacturer, month, working days and movement type, and
    // narrows the target to one product group. Its figures are a part of the general ones: 8000 of
    // 20000 in value and 150 of 400 in quantity.
    MetaVenda porMercadoria = geral;
    porMercadoria.mercadoria = grupo.toInt();
    porMercadoria.metaRs = 8000;
    porMercadoria.metaQtd = 150;
    grava(TipoMetaVenda::Fabricante, porMercadoria);
}

// Passes the demo's sale movement, as text, in the first movement position of both parameter sets
// and leaves the others empty. The movement type must therefore have been saved under
// DemoSaleMovement first.
void PreencheParametrosFabricantesDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const QString venda = QString::number(DemoSaleMovement);
    integrations::GaranteParametrosAccera(db, who.company, venda, {}, {}, {});
    integrations::GaranteParametrosKelloggsJde(db, who.company, {venda, {}, {}, {}});
}

} // namespace tarvo::shell

namespace tarvo::shell {

// Registers a manufacturer enabled for the integrations, then fills in the integration's
// parameters. The manufacturer is saved first, so a refusal there leaves the parameters untouched.
// The sale movement written below must already exist.
void PreencheNeoGridDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    using namespace Qt::StringLiterals;
    catalogue::Tdm_est2 dm(db);
    db::Dataset &rows = catalogue::datasetCadastro(dm, catalogue::Cadastro::Fabricantes);
    catalogue::AbreTodosCadastro(rows, catalogue::Cadastro::Fabricantes, who.company);
    rows.Append();
    catalogue::NovoRegistroCadastro(rows, catalogue::Cadastro::Fabricantes, who.company);
    rows.FieldByName(u"DESCRICAO"_s).SetValue(u"MOLHOS DEMONSTRAÇÃO"_s);
    rows.FieldByName(u"CNPJ"_s).SetValue(u"50955707000120"_s);
    rows.FieldByName(u"HAB_PARA_INTG_NEOGRID"_s).SetValue(u"S"_s);
    // The Accera export lists it too.
    rows.FieldByName(u"HAB_PARA_INTG_ACCERA"_s).SetValue(u"S"_s);
    const catalogue::Recusa r = catalogue::SalvaCadastro(
        rows, catalogue::Cadastro::Fabricantes, who.company, who.user, who.name, who.nickname);
    if (!r.aceita())
        throw Error(r.mensagem);
    // Works as read, change and write back: the set returned here is altered and then saved whole.
    // Fields not assigned below go back with the values they came with.
    integrations::ParametrosNeoGrid p = integrations::GaranteParametrosNeoGrid(db, who.company);
    QDir().mkpath(homePath(u"neogrid"_s));
    p.PATH_LEITURA_ARQ = homePath(u"neogrid"_s);
    p.PDR_BUSCA_ARQ = u"PD*"_s;
    p.PDR_BUSCA_ARQ_EXTENSAO = u"TXT"_s;
    p.PARAM_TIPO_COD_VEND = u"0"_s;
    p.PARAM_TIPO_LSTPRC_PDR = u"0"_s;
    // The loop variable must be a reference, here and in the loop below; by value, only copies
    // would change and p would be saved without these entries.
    for (auto &t : p.TIPO_MOVTO_PD)
        t = DemoSaleMovement;
    for (QString &u : p.UNID)
        u = u"UN"_s;
    p.PARAM_INT_CLI = u"0"_s;
    p.PARAM_EST_NFPD = u"0"_s;
    integrations::GravaParametrosNeoGrid(db, who.company, p);
}

} // namespace tarvo::shell

namespace tarvo::shell {

// Creates one dataset and one process for each job type, then the store's parameters, then a job
// on the product process, and last its schedule. Each step needs the one before it: the job takes
// the process id, and the schedule takes the job id.
void PreencheEcommerceDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    using namespace Qt::StringLiterals;
    // Binds the company as the only value, so each query passed in must have exactly one marker.
    // When the company has no matching row the result is NULL, and the store's default is then
    // handed on as NULL.
    const auto primeiro = [&](const QString &sql) {
        return db.scalar(sql, {who.company});
    };
    // The processes are the automatic services' reference rows (no register writes them).
    const QStringList nomes{u"CATEGORIAS"_s, u"PRODUTOS"_s, u"ESTOQUE"_s, u"PEDIDOS"_s,
                            u"DADOS FISCAIS"_s};
    // Matched with the names above by position. The two lists must keep the same order, and there
    // may be no more types than the five names, or nomes[k] would run past the end.
    const QStringList &tipos = integrations::TiposJobEcommerce();
    // Stays 0 unless one of the types is exactly "produto", the text the loop compares with.
    int processoProdutos = 0;
    {
        db::Transaction tx(db);
        for (int k = 0; k < tipos.size(); ++k) {
            // The type is used twice, in capitals with a prefix and as it is: "produto" gives the
            // command "ECOMM_PRODUTO" and the additional parameter "produto".
            db.write(u"INSERT INTO AFVC_DATASETEXTERNO (NOME, TIPO_DATASETEXTERNO,"
                     " COMANDOEXECUCAO, OBRIGA_FILIAL, PARAMETROADICIONAL) VALUES (?, 5, ?, 'S',"
                     " ?)"_s,
                     {u"LOJA "_s + nomes[k], u"ECOMM_"_s + tipos[k].toUpper(), tipos[k]});
            // The insert returns no id, so the new row is found as the highest one, within the
            // same transaction. This has to be read before the next round inserts another dataset.
            const QVariant dataset = db.scalar(u"SELECT MAX(ID_DATASETEXT) FROM AFVC_DATASETEXTERNO"_s);
            db.write(u"INSERT INTO AFVC_PROCESSOINTEGRACAO (NOME, ID_DATASETEXT, TIPO_EXEC,"
                     " DT_CRIACAO) VALUES (?, ?, 2, ?)"_s,
                     {u"LOJA VIRTUAL - "_s + nomes[k], dataset, db::DataHoraServidor(db)});
            if (tipos[k] == u"produto"_s)
                processoProdutos =
                    db.scalar(u"SELECT MAX(ID_INTEGRACAO) FROM AFVC_PROCESSOINTEGRACAO"_s).toInt();
        }
        tx.commit();
    }
    const QVariantMap loja{
        {u"COD_DIV"_s, 1},
        {u"ATIVO"_s, u"S"_s},
        {u"COD_PROVEDOR"_s, integrations::kProvedorTray},
        {u"TIPO_INTEGRACAO"_s, u"2"_s},
        {u"ID_PROVEDOR"_s, u"LOJA-DEMO"_s},
        {u"LOGIN_PROVEDOR"_s, u"loja.demo"_s},
        {u"SENHA_PROVEDOR"_s, u"loja-demo-2026"_s},
        {u"WS_HOST"_s, u"https://loja.demonstracao.local/ws"_s},
        {u"COD_LSTPRC_PDR"_s,
         primeiro(u"SELECT MIN(COD_LSTPRC) FROM VD_LISTAPRECO WHERE COD_EMP = ?"_s)},
        {u"COD_TPMOVTO_PDR"_s, DemoSaleMovement},
        {u"COD_VEND_PDR"_s, primeiro(u"SELECT MIN(COD_VEND) FROM VD_VENDEDOR WHERE COD_EMP = ?"_s)},
        {u"COD_CID_PDR"_s, primeiro(u"SELECT MIN(COD_CID) FROM TCIDADES WHERE COD_EMP = ?"_s)},
        {u"COD_CPG_PDR"_s, primeiro(u"SELECT MIN(COD_PAGTO) FROM TCPG WHERE COD_EMP = ?"_s)},
        {u"COD_FPG_PDR"_s, primeiro(u"SELECT MIN(COD_FPG) FROM PV_FPG WHERE COD_EMP = ?"_s)},
        {u"STATUS_FINALIZA_PD"_s, u"PAGO"_s},
        {u"PRE_EXISTENTE"_s, u"N"_s},
        {u"GER_NFE_AUTOMATICO"_s, u"N"_s},
        {u"HAB_PRC_PROM_LSTPRC"_s, u"N"_s},
        {u"HAB_ORCAMENTO"_s, u"N"_s},
        {u"HAB_DESCPROD_CUSTOMIZADA"_s, u"N"_s},
    };
    integrations::SalvaParametrosEcommerce(db, who.company, {who.user, who.name}, loja, true);
    // The job rules check the signed-in user's right and sign the audit rows with him.
    db::TRyApplicationContextUserData antes;
    db::TRyApplicationContext::GetUserData(antes);
    // Starts as a copy of the previous user data, so whatever is not replaced by the four
    // assignments below stays as it was.
    db::TRyApplicationContextUserData usuario = antes;
    usuario.userCode = who.user;
    usuario.companyCode = who.company;
    usuario.name = who.name;
    usuario.nickname = who.nickname;
    db::TRyApplicationContext::SetUserData(usuario);
    // Puts the previous user back on every way out, including the throws below. It captures by
    // reference, which works because antes is declared earlier and so is destroyed later than the
    // guard.
    const auto restaura = qScopeGuard([&] { db::TRyApplicationContext::SetUserData(antes); });
    salesforce::JobCadastro job = salesforce::NovoJobIntegracao(1, processoProdutos);
    job.NOME = QString::fromUtf16(DemoJobEcommerce);
    const salesforce::ResultadoGravaJobIntegracao gravado =
        salesforce::GravaJobIntegracao(db, who.company, job);
    // Checked before the id is used, since the schedule below must refer to a job that was really
    // saved.
    if (gravado.recusa)
        throw Error(*gravado.recusa);
    salesforce::AgendamentoJob agenda;
    agenda.ID_JOB = gravado.ID_JOB;
    agenda.TIPO_PERIODICIDADE = u"1"_s;
    agenda.FREQUENCIA_EXECUCAO = 1;
    agenda.TIPO_FREQ_HORARIO = u"2"_s;
    agenda.FREQUENCIA_HORARIO = 1;
    agenda.HORARIO_FIXO = u"06:00"_s;
    // Each entry gets an explicit "N", so none is left as an empty text.
    agenda.SEMANAL.fill(u"N"_s);
    // The first run is set 3600 seconds, one hour, after the server's time, so the job does not
    // fall due the moment it is saved.
    agenda.NEXTRUN_JOB = db::DataHoraServidor(db).addSecs(3600);
    if (const auto r = salesforce::GravaAgendamento(db, agenda); r.recusa)
        throw Error(*r.recusa);
}

namespace {

// The rules check the signed-in user's rights and company again: the B2B rows are saved as
// the demo's user.
class ComoUsuarioB2B {
public:
    // Reads the current user data first and changes only a copy of it, so the original stays in
    // the member for the destructor to put back.
    explicit ComoUsuarioB2B(const UsuarioDemo &who)
    {
        db::TRyApplicationContext::GetUserData(usuario_);
        db::TRyApplicationContextUserData u = usuario_;
        u.userCode = who.user;
        u.companyCode = who.company;
        u.name = who.name;
        u.nickname = who.nickname;
        db::TRyApplicationContext::SetUserData(u);
    }
    // Runs when the scope ends, whether normally or by an exception, so a refused B2B save does
    // not leave the demo's user signed in.
    ~ComoUsuarioB2B() { db::TRyApplicationContext::SetUserData(usuario_); }
    // A copy would have a destructor of its own and could put the previous user back while the
    // original is still meant to be in effect.
    ComoUsuarioB2B(const ComoUsuarioB2B &) = delete;
    ComoUsuarioB2B &operator=(const ComoUsuarioB2B &) = delete;

private:
    // Holds the user from before the switch, not the demo's.
    db::TRyApplicationContextUserData usuario_;
};

} // namespace

// Saves the store, then an integration for each of the four groups, then a customer contact with a
// login to that store. The store goes first because the login refers to it by DemoLojaB2B. The
// company needs at least one customer, and the movement type and list "A" of the sales fill.
void PreencheB2BDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    using namespace Qt::StringLiterals;
    // The object must have a name: an unnamed temporary would be destroyed at the end of this
    // line, restoring the previous user before the first save.
    const ComoUsuarioB2B como(who);
    sales::EdicaoLojaB2B loja;
    loja.codEmp = who.company;
    loja.codDiv = 1;
    // The id is kept as text here and as the plain constant in the login's store list below; both
    // must come from DemoLojaB2B for the login to reach this store.
    loja.idLoja = QString::number(DemoLojaB2B);
    loja.nomeLoja = u"LOJA B2B DEMONSTRAÇÃO"_s;
    loja.apiUrl = u"https://b2b.demonstracao.example/api"_s;
    loja.tokenDigitado = u"token-de-demonstracao"_s;
    loja.codListaPreco = u"A"_s;
    loja.codTipoMovto = DemoSaleMovement;
    if (const sales::RecusaLojaB2B r = sales::GravaLojaB2B(db, loja); !r.aceita())
        throw Error(r.mensagem);
    const struct {
        const char *grupo;
        const char16_t *nome;
    } integracoes[] = {{"PRODUTOSCOMPLETO", u"PRODUTOS E ESTOQUES"},
                       {"CLIENTESCOMPLETO", u"CLIENTES E ENDEREÇOS"},
                       {"PRECOSCOMPLETO", u"PREÇOS DE VENDA"},
                       {"PEDIDOS", u"PEDIDOS E STATUS"}};
    // Each group runs its own integration process: a job of another store's process must not
    // count as the B2B group's.
    for (const auto &i : integracoes) {
        const QString nome = QString::fromUtf16(i.nome);
        int processo = 0;
        {
            // The block commits the process before GravaIntegracaoB2B receives its id, so that
            // save does not run inside this transaction.
            db::Transaction tx(db);
            db.write(u"INSERT INTO AFVC_PROCESSOINTEGRACAO (NOME, TIPO_EXEC, DT_CRIACAO)"
                     " VALUES (?, 2, ?)"_s,
                     {u"B2B - "_s + nome, db::DataHoraServidor(db)});
            // Read inside the transaction of the insert and before the commit, the highest id
            // being taken as the new process's.
            processo =
                db.scalar(u"SELECT MAX(ID_INTEGRACAO) FROM AFVC_PROCESSOINTEGRACAO"_s).toInt();
            tx.commit();
        }
        // The values are matched to the members by position: the process first and the name last,
        // with the three between left at their empty defaults.
        salesforce::GravaIntegracaoB2B(db, QString::fromLatin1(i.grupo),
                                       {processo, {}, {}, {}, nome}, true);
    }
    // The lowest customer code is taken, and NULL means there is no customer. A contact cannot be
    // built without one, so the fill stops here with the store and integrations already through
    // their saves.
    const QVariant cliente =
        db.scalar(u"SELECT MIN(COD_CLI) FROM TCLIENTES WHERE COD_EMP = ?"_s, {who.company});
    if (cliente.isNull())
        throw Error(u"Login B2B de demonstração sem cliente."_s);
    sales::ContatoB2B contato;
    contato.codEmp = who.company;
    contato.codCli = cliente.toInt();
    contato.nome = QString::fromUtf16(DemoContatoB2B);
    contato.email = u"joana.compras@demonstracao.example"_s;
    contato.comercial = true;
    sales::LoginB2B login;
    login.codDiv = 1;
    // The login's names and email are taken from the contact, so changing DemoContatoB2B changes
    // both and they keep describing the same person.
    login.nome = sales::PrimeiraPalavraB2B(contato.nome);
    login.sobrenome = sales::UltimaPalavraB2B(contato.nome);
    login.email = contato.email;
    login.lojas = {DemoLojaB2B};
    // The login is copied into the contact, so it has to be complete by now; later changes to
    // login would not reach what is saved. One call then saves the contact together with its
    // login.
    contato.logins = {login};
    if (const sales::RecusaLoginB2B r = sales::GravaContatoB2B(db, contato); !r.aceita())
        throw Error(r.mensagem);
}

} // namespace tarvo::shell
