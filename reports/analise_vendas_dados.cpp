#include "reports/analise_vendas_dados.h"

#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "reports/report_forms.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <cctype>
#include <cstring>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

struct Campo {
    const char *coluna;
    const char *id;
    const char *legenda;
    // SQL over the order (PD) and the item (I); null: filled after reading. A column ending in
    // a register's text holds here the part before it.
    const char *origem;
    const char *mascara = "";
};

constexpr const char *kValor = "#,##0.00";
constexpr const char *kQtd = "#,###0.000";

// A column a register fills that is not a text: its null read with the row keeps the type
// the engine gives the register's column where the item has no register row.
constexpr const char *kNuloInteiro = "CAST(NULL AS INTEGER)";
constexpr const char *kNuloNumerico = "CAST(NULL AS NUMERIC)";

#define QTD_SOLIC "COALESCE(I.QTD_SOLIC, I.QTD)"

const Campo kCampos[] = {
    {"ATIVIDADE", "dbpvtAtividade", "CLI-Atividade", nullptr},
    {"BAIRRO", "dbpvtBairro", "CLI-Bairro", nullptr},
    {"CELULAR", "dbpvtCelular", "CLI-Celular", nullptr},
    {"CEP", "dbpvtCEP", "CLI-CEP", nullptr},
    {"CIDADE", "dbpvtCidade", "CLI-Cidade", kNuloInteiro},
    {"CLASSIFICACAO", "dbpvtClassificacao", "CLI-Classificação", nullptr},
    {"CNPJ_CPF", "dbpvtCNPJCPF", "CLI-CNPJ/CPF", nullptr},
    {"COMPLEMENTO", "dbpvtComplemento", "CLI-Complemento", nullptr},
    {"CONTATO", "dbpvtContato", "CLI-Contato", nullptr},
    {"EMAIL", "dbpvtEmail", "CLI-Email", nullptr},
    {"ENDERECO", "dbpvtEndereco", "CLI-Endereco",
     nullptr},
    {"IE", "dbpvtIECliente", "CLI-IE", nullptr},
    {"ITINERARIO", "dbpvtItinerario", "CLI-Itinerário", nullptr},
    {"NOME_FANTASIA", "dbpvtNomeFantasia", "CLI-Nome Fantasia", nullptr},
    {"TIPO_PESSOA", "dbpvtPessoaFJ", "CLI-Pessoa FJ",
     nullptr},
    {"PROMOTOR", "dbpvtPromotor", "CLI-Promotor", nullptr},
    {"RAZAO_SOCIAL", "dbpvtRazaoSocial", "CLI-Razão Social", nullptr},
    {"REDE", "dbpvtRede", "CLI-Rede", nullptr},
    {"TELEFONE", "dbpvtTelefone", "CLI-Telefone", nullptr},
    {"UF", "dbpvtUF", "CLI-UF", nullptr},
    {"CATEGORIA", "dbpvtCategoria", "PRO-Categoria", nullptr},
    {"CLASSE", "dbpvtClasse", "PRO-Classe", nullptr},
    {"DEPARTAMENTO", "dbpvtDepartamento", "PRO-Departamento", nullptr},
    {"EAN", "dbpvtEAN", "PRO-EAN", nullptr},
    {"EMBALAGEM", "dbpvtEmbalagem", "PRO-Embalagem", nullptr},
    {"FABRICANTE", "dbpvtFabricante", "PRO-Fabricante", nullptr},
    {"MARCA", "dbpvtMarca", "PRO-Marca", nullptr},
    {"MERCADORIA", "dbpvtMercadoria", "PRO-Mercadoria", nullptr},
    {"NBM", "dbpvtNBM", "PRO-NCM", nullptr},
    {"PRODUTO", "dbpvtProduto", "PRO-Produto",
     "TRIM(I.COD_PROD) || '-'"},
    {"SECAO", "dbpvtSecao", "PRO-Seção", nullptr},
    {"SUBCATEGORIA", "dbpvtSubCategoria", "PRO-Sub-Categoria", nullptr},
    {"TIPO", "dbpvtTipo", "PRO-Tipo", nullptr},
    {"ANO", "dbpvtAno", "VDA-Ano", nullptr},
    {"CAIXA_PDV", "dbpvtCaixaPDV", "VDA-Caixa PDV", "CAST(PD.COD_CAIXA AS VARCHAR(10))"},
    {"CANAL_VENDA", "dbpvtCanalVenda", "VDA-Canal de Venda",
     "CASE WHEN PD.NUMVENPDV IS NOT NULL THEN 'PDV' WHEN PD.COD_PEDIDO_PDA IS NOT NULL THEN 'AFV'"
     " WHEN PD.FLAG_EC = 'S' THEN 'E-COMMERCE' ELSE 'ERP' END"},
    {"COD_LOTE", "dbpvtCodLote", "VDA-Cód. Lote", "PD.COD_LOTE"},
    {"COD_PED", "dbpvtCodPed", "VDA-Cód.Pedido", "PD.COD_PED"},
    {"CPG", "dbpvtCPG", "VDA-Condição de Pagamento", nullptr},
    {"CUPOM_FISCAL", "dbpvtCupomFiscal", "VDA-Cupom Fiscal", "PD.NUMVENPDV"},
    {"DATA", "dbpvtData", "VDA-Data", "PD.DATA"},
    {"DATA_FINALIZACAO", "dbpvtDataFinalizacao", "VDA-Data Finalização", nullptr},
    {"DT_CADASTRO_PDA", "dbpvtDtHrCadPed", "VDA-Dt/Hr Cad. Pedido AFV", "PD.DT_CADASTRO_PDA"},
    {"DATA_HORA_CADASTRO", "dbpvtDataHoraCadastro", "VDA-Dt/Hr Cad. Pedido ERP  ",
     "PD.DATA_HORA_CADASTRO"},
    {"DATA_HORA_CANCEL", "dbpvtDtHrCancelamento", "VDA-Dt/Hr Cancelamento Pedido",
     "PD.DATA_HORA_CANCEL"},
    {"DT_CAPTURA_PDA", "dbpvtDtHrCapPed", "VDA-Dt/Hr Captura Pedido", "PD.DT_CAPTURA_PDA"},
    {"DATAHORA_FINALIZACAO", "dbpvtDataHoraFinalizacao", "VDA-Dt/Hr Finalização",
     "PD.DT_HR_GERACAONF"},
    {"DT_SINCRONIZACAO_PDA", "dbpvtDtHrSincPed", "VDA-Dt/Hr Sinc. Pedido",
     "PD.DT_SINCRONIZACAO_PDA"},
    {"DESCONTO", "dbpvtDesconto", "VDA-Desconto Concedido", "I.DESCONTO", kValor},
    {"FILIAL", "dbpvtFilial", "VDA-Filial",
     "CAST(PD.COD_DIV AS VARCHAR(10)) || '-'"},
    {"HORA_FINALIZACAO", "dbpvtHoraFinalizacao", "VDA-Hora Finalização", nullptr},
    {"LISTA_PRECO", "dbpvtListaPreco", "VDA-Lista de Preço", nullptr},
    {"LUCRO_BRUTO", "dbpvtLucroBruto", "VDA-Lucro Bruto",
     "COALESCE(I.VR_TOTAL, 0) - COALESCE(I.QTD, 0) * COALESCE(I.VR_CUSTO, 0)", kValor},
    {"MES_ANO", "dbpvtMesAno", "VDA-Mês/Ano", nullptr},
    {"MOTIVO_CANCELAMENTO", "dbpvtMotivoCancItem", "VDA-Motivo Cancelamento Item",
     "I.MOTIVO_DIVERGENCIA"},
    {"MOTIVO_CANCEL", "dbpvtMotivoCancelPedido", "VDA-Motivo Cancelamento Pedido",
     "PD.MOTIVO_CANCEL"},
    {"NF", "dbpvtNF", "VDA-NF", "PD.NF"},
    {"OBS_ITEM", "dbpvtObsItem", "VDA-Obs Item", "I.OBS"},
    {"OBS_PEDIDO", "dbpvtObsPedido", "VDA-Obs Pedido", "PD.OBS"},
    {"PESO_BRUTO", "dbpvtPesoBruto", "VDA-Peso Bruto", kNuloNumerico, kQtd},
    {"PESO_LIQ", "dbpvtPesoLiq", "VDA-Peso Liquido", kNuloNumerico, kQtd},
    {"PERC_DESC_TOTAL", "dbpvtPercDescTotal", "VDA- % Desc.Aplicado Ped Venda",
     "PD.PERC_DESC_TOTAL", kValor},
    {"QTD", "dbpvtQtd", "VDA-Qtd. Faturada", "I.QTD", kQtd},
    {"QTD_SOLIC", "dbpvtQtdSolicitada", "VDA-Qtd. Solicitada", QTD_SOLIC, kQtd},
    {"QTD_CORTE", "dbpvtQtdCorte", "VDA-Qtd.Corte", QTD_SOLIC " - COALESCE(I.QTD, 0)", kQtd},
    {"QTD_FATOR", "dbpvtQtdFatorFat", "VDA-Qtd. Fator Faturado", "I.QTD * I.FATOR_QTD", kQtd},
    {"QTD_FATOR_SOLIC", "dbpvtQtdFatorSolic", "VDA-Qtd. Fator Solicitado",
     QTD_SOLIC " * I.FATOR_QTD", kQtd},
    {"QTD_PE", "dbpvtQtdPEFat", "VDA-Qtd. PE Faturado",
     "CASE WHEN I.PE_QTD > 0 THEN I.QTD * 1.0 / I.PE_QTD END", kQtd},
    {"QTD_PE_SOLIC", "dbpvtQtdPESolic", "VDA-Qtd. PE Solicitado",
     "CASE WHEN I.PE_QTD > 0 THEN " QTD_SOLIC " * 1.0 / I.PE_QTD END", kQtd},
    {"STATUS_ITEM", "dbpvtStatusItem", "VDA-Status Item",
     "CASE WHEN I.CANCELADO = 'S' THEN 'CANCELADO' ELSE 'ATIVO' END"},
    {"STATUS_PED", "dbpvtStatusPed", "VDA-Situação Pedido",
     "CASE PD.SITUACAO WHEN 'F' THEN 'FINALIZADO' WHEN 'A' THEN 'ABERTO' WHEN 'S' THEN"
     " 'P/ SEPARAÇÃO' WHEN 'P' THEN 'EM PROCESSO' WHEN 'C' THEN 'CANCELADO' ELSE PD.SITUACAO END"},
    {"SUPERVISOR", "dbpvtSupervisor", "VDA-Supervisor", nullptr},
    {"TIPO_MOVTO", "dbpvtTipoMovto", "VDA-Tipo de Movimento",
     "CAST(PD.TIPO_MOVTO AS VARCHAR(10)) || '-'"},
    {"UNID", "dbpvtUnid", "VDA-Unidade da Venda", "I.UNID"},
    {"FATORUN", "dbpvtUnidFator", "VDA-Unid. Fator", "I.FATOR_UND"},
    {"PE_UNID", "dbpvtUnidPE", "VDA-Unid. PE", "I.PE_UND"},
    {"USUARIO_CANCEL", "dbpvtUsuarioCancelamento", "VDA-Usuário Cancelamento Pedido",
     "PD.USUARIO_CANCEL"},
    {"USUARIO_CADASTRO", "dbpvtUsuCadastro", "VDA-Usuário Cadastro Pedido",
     "PD.USUARIO_CADASTRO"},
    {"VENDEDOR", "dbpvtVendedor", "VDA-Vendedor",
     "CAST(PD.COD_VEND AS VARCHAR(10)) || '-'"},
    {"VR_CUSTO", "dbpvtVrCusto", "VDA-Vr.Custo", "COALESCE(I.QTD, 0) * COALESCE(I.VR_CUSTO, 0)",
     kValor},
    {"VR_DESC_TOTAL", "dbpvtVrDescPedido", "VDA-Vr.Desconto Aplicado",
     "COALESCE(I.VR_TOTAL, 0) * COALESCE(PD.PERC_DESC_TOTAL, 0) / 100.0"},
    {"VR_PEDIDO", "dbpvtVrPedido", "VDA-Vr.Faturado", "COALESCE(I.VR_TOTAL, 0)", kValor},
    {"VR_ORIG_MENOS_FAT", "dbpvtVrOrigMenosFat", "VDA-Vr.Original - Vr.Faturado",
     QTD_SOLIC " * COALESCE(I.VR_VENDA_ORIG, 0) - COALESCE(I.VR_TOTAL, 0)", kValor},
    {"VR_VENDA_ORIG", "dbpvtVrOriginal", "VDA-Vr.Original",
     QTD_SOLIC " * COALESCE(I.VR_VENDA_ORIG, 0)", kValor},
    {"VLR_SERV", "dbpvtVrServAgreg", "VDA-Vr.Serv Agreg", "I.VLR_SERV", kValor},
    {"VR_IPI", "dbpvtVrIPI", "IMP-Vr.IPI", kNuloNumerico, kValor},
    {"VR_ICMS_ST", "dbpvtVrST", "IMP-Vr.ST", kNuloNumerico, kValor},
};
static_assert(std::size(kCampos) == 87);

#undef QTD_SOLIC

// How a register's value goes into the row.
enum class Uso {
    Coluna,   // the column's value
    Sufixo,   // ends the column's text (the part before it read with the row)
    VezesQtd, // times the item's quantity (QTD)
};

struct ValorCadastro {
    const char *coluna;
    const char *origem; // SQL over the register's aliases
    Uso uso = Uso::Coluna;
};

// A register read apart by the codes the period's rows name, a slice at a time, rather than
// joined to every row: without statistics PostgreSQL plans the join of some thirty tables
// as loops that read each register whole again for every item.
struct Cadastro {
    const char *tabelas; // FROM, the register's own alias first
    const char *alias;   // "C."
    const char *codigo;  // its code column, under the company's
    const char *chave;   // the row's expression of the code; null: the product's integer code
    std::vector<ValorCadastro> valores;
    const char *segundo = nullptr;      // a second key column, read for every code
    const char *segundaChave = nullptr; // the row's expression of it
};

const Cadastro kCliente{
    "TCLIENTES C"
    " LEFT JOIN TATIVIDADES AT ON AT.COD_EMP = C.COD_EMP AND AT.COD_ATIV = C.ATIVIDADE"
    " LEFT JOIN VD_CLASSCLI CC ON CC.COD_EMP = C.COD_EMP AND CC.COD_CLASS = C.COD_CLASS"
    " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = C.COD_EMP AND IT.ITNCOD = C.ITNCOD"
    " LEFT JOIN VD_PROMOTOR PR ON PR.COD_EMP = C.COD_EMP AND PR.COD_PROMOTOR = C.PROMOTOR"
    " LEFT JOIN TREDES RD ON RD.COD_EMP = C.COD_EMP AND RD.CODIGO = C.REDE",
    "C.",
    "COD_CLI",
    "PD.COD_CLI",
    {{"ATIVIDADE", "AT.DESCRICAO"},
     {"BAIRRO", "C.BAIRRO"},
     {"CELULAR", "C.CELULAR"},
     {"CEP", "C.CEP"},
     {"CIDADE", "C.CIDADE"},
     {"CLASSIFICACAO", "CC.DESCRICAO"},
     {"CNPJ_CPF", "C.CNPJ"},
     {"COMPLEMENTO", "C.COMPLEMENTO"},
     {"CONTATO", "C.CONTATO"},
     {"EMAIL", "C.EMAIL"},
     {"ENDERECO", "COALESCE(C.ENDERECO, '') || ', ' || COALESCE(C.NUMERO, '')"},
     {"IE", "C.IE"},
     {"ITINERARIO", "IT.ITNDES"},
     {"NOME_FANTASIA", "C.NOME_FANTASIA"},
     {"TIPO_PESSOA", "CASE C.PESSOA_FJ WHEN 'F' THEN 'FÍSICA' WHEN 'J' THEN 'JURÍDICA' END"},
     {"PROMOTOR", "PR.NOME"},
     {"RAZAO_SOCIAL", "C.RAZAO_SOCIAL"},
     {"REDE", "RD.DESCRICAO"},
     {"TELEFONE", "C.TELEFONES"},
     {"UF", "C.UF"}}};

const Cadastro kProduto{
    "CE_PRODUTOS P"
    " LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = P.COD_EMP AND CL.COD_CLASSES = P.CLASSE"
    " LEFT JOIN CE_EMBALAGEM EB ON EB.COD_EMP = P.COD_EMP AND EB.COD_EMB = P.COD_EMB"
    " LEFT JOIN CE_FABRICANTE FB ON FB.COD_EMP = P.COD_EMP AND FB.COD_FABRIC = P.FABRICANTE"
    " LEFT JOIN CE_MARCAS MC ON MC.COD_EMP = P.COD_EMP AND MC.COD_MARCAS = P.MARCA"
    " LEFT JOIN CE_GRUPOS G ON G.COD_EMP = P.COD_EMP AND G.COD_GRUPO = P.GRUPO"
    " LEFT JOIN CE_TIPOS TP ON TP.COD_EMP = P.COD_EMP AND TP.COD_TIPO = P.COD_TIPO",
    "P.",
    "COD_PROD",
    nullptr,
    {{"CLASSE", "CL.DESCRICAO"},
     {"EAN", "P.PROCODBAR"},
     {"EMBALAGEM", "EB.DESCRICAO"},
     {"FABRICANTE", "FB.DESCRICAO"},
     {"MARCA", "MC.DESCRICAO"},
     {"MERCADORIA", "G.DESCRICAO"},
     {"NBM", "P.NBM"},
     {"PRODUTO", "COALESCE(P.DESCRICAO, '')", Uso::Sufixo},
     {"TIPO", "TP.DESCRICAO"},
     {"PESO_BRUTO", "P.PESO_BRUTO", Uso::VezesQtd},
     {"PESO_LIQ", "P.PESO_LIQ", Uso::VezesQtd}}};

// The product's rows of the branch, for a product found only.
const Cadastro kProdutoFilial{
    "CE_PRODUTOS_FILIAL FL"
    " LEFT JOIN CC_DEPTOS DP ON DP.COD_EMP = FL.COD_EMP AND DP.ID_DEPTO = FL.ID_DEPTO"
    " LEFT JOIN CC_SECAO SC ON SC.COD_EMP = FL.COD_EMP AND SC.ID_SECAO = FL.ID_SECAO"
    " LEFT JOIN CC_LOCAL CT ON CT.COD_EMP = FL.COD_EMP AND CT.ID_LOCAL = FL.ID_LOCAL"
    " LEFT JOIN CC_SUBCATEGORIA SB ON SB.COD_EMP = FL.COD_EMP"
    " AND SB.ID_SUBCATEGORIA = FL.ID_SUBCATEGORIA",
    "FL.",
    "COD_PROD",
    nullptr,
    {{"CATEGORIA", "CT.DESCRICAO"},
     {"DEPARTAMENTO", "DP.DESCRICAO"},
     {"SECAO", "SC.DESCRICAO"},
     {"SUBCATEGORIA", "SB.DESCRICAO"}},
    "COD_FIL",
    "PD.COD_DIV"};

const Cadastro kOutros[] = {
    {"TCPG CP", "CP.", "COD_PAGTO", "PD.COD_PAGTO", {{"CPG", "CP.DESCRICAO"}}},
    {"TDIVISAO DV",
     "DV.",
     "COD_DIV",
     "PD.COD_DIV",
     {{"FILIAL", "COALESCE(DV.NOME_FANTASIA, DV.RAZAO_SOCIAL, '')", Uso::Sufixo}}},
    {"VD_LISTAPRECO LP", "LP.", "COD_LSTPRC", "I.COD_LSTPRC", {{"LISTA_PRECO", "LP.DESCRICAO"}}},
    {"VD_VENDEDOR V LEFT JOIN SUPERVISOR_VENDAS SV ON SV.COD_EMP = V.COD_EMP"
     " AND SV.COD_SUP_VDA = V.COD_SUP_VDA",
     "V.",
     "COD_VEND",
     "PD.COD_VEND",
     {{"SUPERVISOR", "SV.NOME"}, {"VENDEDOR", "COALESCE(V.NOME, '')", Uso::Sufixo}}},
    {"VD_TIPOMOVTO TM",
     "TM.",
     "COD_TIPO_OP",
     "PD.TIPO_MOVTO",
     {{"TIPO_MOVTO", "COALESCE(TM.DESCRICAO, '')", Uso::Sufixo}}},
    {"PV_PED_ITEM_IMPOSTO IM",
     "IM.",
     "COD_PED",
     "PD.COD_PED",
     {{"VR_IPI", "IM.VR_IPI"}, {"VR_ICMS_ST", "IM.VR_ICMS_ST"}},
     "ITEM",
     "I.ITEM"},
};

QDate dia(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d : v.toDateTime().date();
}

const QVariant &nulo()
{
    // What a null reads as from the statement.
    static const QVariant v(QMetaType::fromType<QString>());
    return v;
}

bool inteiro(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::ULongLong ||
           t == QMetaType::UInt;
}

// a × b as the engine multiplies: null when either is, whole numbers staying whole.
QVariant vezes(const QVariant &a, const QVariant &b)
{
    if (a.isNull())
        return a;
    if (b.isNull())
        return b;
    if (inteiro(a) && inteiro(b))
        return QVariant(a.toLongLong() * b.toLongLong());
    return QVariant(a.toDouble() * b.toDouble());
}

bool inteiroOuNulo(const QVariant &v)
{
    return v.isNull() || inteiro(v);
}

// The whole number inteiro() admits, read in place: toLongLong converts through the type
// system, a cost paid for every key of every row.
qlonglong numero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(v.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    case QMetaType::ULongLong:
        return qlonglong(*static_cast<const qulonglong *>(v.constData()));
    case QMetaType::UInt:
        return *static_cast<const uint *>(v.constData());
    default:
        return v.toLongLong();
    }
}

// A register's values by its code (and second key), and the codes the rows name. Whole-number
// codes are looked up as numbers, others by their text.
struct Leitura {
    const Cadastro *cadastro = nullptr;
    int colunaChave = -1;   // in the row read
    int colunaSegunda = -1; // in the row read, or -1
    QVariantList codigos;
    std::unordered_set<qlonglong> numerosVistos;
    std::unordered_set<QString> textosVistos;
    std::vector<QVariantList> valores;
    QHash<std::pair<qlonglong, qlonglong>, qsizetype> porNumero;
    QHash<QString, qsizetype> porTexto;
    std::vector<qsizetype> destinos; // each value's column in the result

    void anota(const QVariantList &linha)
    {
        const QVariant &c = linha[colunaChave];
        if (c.isNull())
            return;
        // Whole numbers kept as such: a text made of each row's code cost more than the rest.
        const bool novo = inteiro(c) ? numerosVistos.insert(numero(c)).second
                                     : textosVistos.insert(c.toString()).second;
        if (novo)
            codigos << c;
    }
    void guarda(const QVariant &codigo, const QVariant &segundo, QVariantList &&v)
    {
        // A null text of a column value leaves the row's own null: marked as no value.
        for (size_t i = 0; i < cadastro->valores.size(); ++i)
            if (cadastro->valores[i].uso == Uso::Coluna && v[qsizetype(i)].isNull() &&
                v[qsizetype(i)].typeId() == QMetaType::QString)
                v[qsizetype(i)] = QVariant();
        if (inteiro(codigo) && inteiroOuNulo(segundo))
            porNumero.insert({numero(codigo), segundo.isNull() ? 0 : numero(segundo)},
                             qsizetype(valores.size()));
        else
            porTexto.insert(codigo.toString() + QChar(0x1f) + segundo.toString(),
                            qsizetype(valores.size()));
        valores.push_back(std::move(v));
    }
    const QVariantList *acha(const QVariantList &linha) const
    {
        return acha(linha[colunaChave], colunaSegunda < 0 ? nulo() : linha[colunaSegunda]);
    }
    const QVariantList *acha(const QVariant &c, const QVariant &s) const
    {
        if (c.isNull())
            return nullptr;
        if (inteiro(c) && inteiroOuNulo(s)) {
            const auto it = porNumero.constFind({numero(c), s.isNull() ? 0 : numero(s)});
            return it == porNumero.constEnd() ? nullptr : &valores[*it];
        }
        const auto it = porTexto.constFind(c.toString() + QChar(0x1f) + s.toString());
        return it == porTexto.constEnd() ? nullptr : &valores[*it];
    }
};

// Reads the register's rows of the codes, a slice at a time.
void leCadastro(db::Database &db, int empresa, Leitura &l)
{
    const Cadastro &c = *l.cadastro;
    QStringList select{QString::fromLatin1(c.alias) + QString::fromLatin1(c.codigo)};
    if (c.segundo)
        select << QString::fromLatin1(c.alias) + QString::fromLatin1(c.segundo);
    for (const ValorCadastro &v : c.valores)
        select << QString::fromUtf8(v.origem);
    const QString base = u"SELECT "_s + select.join(u", "_s) + u" FROM "_s +
                         QString::fromLatin1(c.tabelas) + u" WHERE "_s;
    const int primeiro = c.segundo ? 2 : 1;
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, empresa, QString::fromLatin1(c.codigo), l.codigos,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(base + k.condition, k.values);
            db::forEachRow(q, [&](QVariantList &&r) {
                const QVariant codigo = r[0], segundo = c.segundo ? r[1] : nulo();
                r.remove(0, primeiro);
                l.guarda(codigo, segundo, std::move(r));
            });
        },
        QString::fromLatin1(c.alias));
}

// The date-derived columns of a row, from its base date and its invoice stamp; consecutive
// items of an order give the same, made once.
struct Datas {
    qsizetype ano, mes, diaFim, hora;
    QDate ultimoDia;
    bool temDia = false;
    QVariant ultimoFim;
    QVariant vAno = nulo(), vMes = nulo(), vDiaFim = nulo(), vHora = nulo();

    void completa(QVariantList &r, const QVariant &base, const QVariant &fim)
    {
        // The year and month depend on the day alone: the day's texts serve all its orders.
        const QDate d = dia(base);
        if (!temDia || d != ultimoDia) {
            temDia = true;
            ultimoDia = d;
            vAno = d.isValid() ? QVariant(d.year()) : nulo();
            vMes = d.isValid() ? QVariant(d.toString(u"MM/yyyy"_s)) : nulo();
        }
        if (fim != ultimoFim || fim.typeId() != ultimoFim.typeId()) {
            ultimoFim = fim;
            const QDateTime f = fim.toDateTime();
            vDiaFim = f.isValid() ? QVariant(f.toString(u"dd/MM/yyyy"_s)) : nulo();
            vHora = f.isValid() ? QVariant(f.toString(u"HH:mm:ss"_s)) : nulo();
        }
        r[ano] = vAno;
        r[mes] = vMes;
        r[diaFim] = vDiaFim;
        r[hora] = vHora;
    }
};

} // namespace

const QStringList &ColunasAnaliseVendas()
{
    static const QStringList colunas = [] {
        QStringList out;
        for (const Campo &c : kCampos)
            out << QString::fromLatin1(c.coluna);
        return out;
    }();
    return colunas;
}

QList<report::PivotField> CamposAnaliseVendas()
{
    QList<report::PivotField> out;
    int i = 0;
    for (const Campo &c : kCampos)
        out.append({.id = QString::fromLatin1(c.id),
                    .column = QString::fromLatin1(c.coluna),
                    .caption = QString::fromUtf8(c.legenda),
                    .mask = QString::fromLatin1(c.mascara),
                    .area = report::PivotArea::Filter,
                    .areaIndex = i++,
                    .visible = false});
    return out;
}

namespace {

// The conditions of the period's orders, and with `itens` of their items.
QString filtroPedidos(const PRC_ERP_ANALISE_VENDAS_Args &a, QVariantList &valores, bool itens)
{
    const QString data = a.PTIPO_DATA == 1 ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FIM);
    valores << a.PCOD_EMP << periodo.inicio << periodo.fimAberto;
    QString sql = u" WHERE PD.COD_EMP = ? AND "_s + data + u" >= ? AND "_s + data + u" < ?"_s;
    if (itens)
        sql += u" AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"_s;
    if (a.PCOD_DIV != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        valores << a.PCOD_DIV;
    }
    QStringList marcas;
    for (const QVariant &s : {a.PPED_FINALIZADO, a.PPED_ABERTO, a.PPED_SEPARACAO,
                              a.PPED_PROCESSO, a.PPED_CANCELADO})
        if (!s.isNull() && !s.toString().trimmed().isEmpty()) {
            marcas << u"?"_s;
            valores << s.toString().trimmed();
        }
    // No situation wanted reads nothing, as an empty list would.
    sql += marcas.isEmpty() ? u" AND 1 = 0"_s
                            : u" AND PD.SITUACAO IN ("_s + marcas.join(u", "_s) + u")"_s;
    const QString cancelados = a.PITENS_CANC.trimmed();
    if (!itens)
        return sql;
    if (cancelados == u"S"_s)
        sql += u" AND I.CANCELADO = 'S'"_s;
    else if (cancelados != u"A"_s)
        sql += u" AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s;
    // Sorted after reading (by order and item): both engines would sort the wide rows.
    return sql;
}

// Whether the SQL reads the item (alias I), not the order alone.
bool leItem(const char *sql)
{
    for (const char *p = std::strstr(sql, "I."); p; p = std::strstr(p + 1, "I."))
        if (p == sql || !(std::isalnum(static_cast<unsigned char>(p[-1])) || p[-1] == '_'))
            return true;
    return false;
}

// The row read is split by where its values come from: the item's in the statement of the
// items, the order's in one of the period's orders, read once per order; the others are nulls
// until a register fills them. Every row's value is that of one statement joining both.
struct Origens {
    QStringList doItem, doPedido; // each statement's columns (its order's code last)
    std::vector<std::pair<char, int>> fonte; // per position: 'I' item, 'P' order, 0 none; index
};

Origens origens(const std::vector<const char *> &select)
{
    Origens o;
    for (const char *sql : select) {
        if (!sql) {
            o.fonte.push_back({0, -1});
        } else if (leItem(sql)) {
            o.fonte.push_back({'I', int(o.doItem.size())});
            o.doItem << QString::fromUtf8(sql);
        } else {
            o.fonte.push_back({'P', int(o.doPedido.size())});
            o.doPedido << QString::fromUtf8(sql);
        }
    }
    o.doItem << u"I.COD_PED"_s;
    o.doPedido << u"PD.COD_PED"_s;
    return o;
}

// The period's orders by code; `faltam`, orders an item names that are not among them (one
// changed or added between the two statements), are read by their codes.
void lePedidos(db::Database &db, const PRC_ERP_ANALISE_VENDAS_Args &a, const Origens &o,
               const QVariantList &faltam, QHash<qlonglong, QVariantList> &pedidos)
{
    const QString select = u"SELECT "_s + o.doPedido.join(u", "_s) + u" FROM PV_PEDIDO PD"_s;
    const auto guarda = [&](QSqlQuery &q) {
        db::forEachRow(q, [&](QVariantList &&r) {
            const qlonglong codigo = numero(r.last());
            r.removeLast();
            pedidos.insert(codigo, std::move(r));
        });
    };
    if (faltam.isEmpty()) {
        QVariantList valores;
        QSqlQuery q = db.exec(select + filtroPedidos(a, valores, false), valores);
        guarda(q);
        return;
    }
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, a.PCOD_EMP, u"COD_PED"_s, faltam,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(select + u" WHERE "_s + k.condition, k.values);
            guarda(q);
        },
        u"PD."_s);
}

// Writes the register's values into the row, the row's keys telling its register row.
void preenche(QVariantList &r, const Leitura &l, const QVariantList *v, qsizetype qtd,
              QHash<QString, QVariant> *textos)
{
    for (size_t i = 0; i < l.destinos.size(); ++i) {
        QVariant &d = r[l.destinos[i]];
        switch (l.cadastro->valores[i].uso) {
        case Uso::Coluna:
            // Else (or for a null text, kept as no value) the null read stays.
            if (v && (*v)[i].typeId() != QMetaType::UnknownType)
                d = (*v)[i];
            break;
        case Uso::VezesQtd:
            if (v)
                d = vezes(r[qtd], (*v)[i]);
            break;
        case Uso::Sufixo:
            // The part before names the register row: one text for all its items.
            if (!d.isNull()) {
                QVariant &t = textos[i][d.toString()];
                if (!t.isValid())
                    t = d.toString() + (v ? (*v)[i].toString() : QString());
                d = t;
            }
            break;
        }
    }
}

} // namespace

db::RowSet PRC_ERP_ANALISE_VENDAS(db::Database &db, const PRC_ERP_ANALISE_VENDAS_Args &a)
{
    // The row read: the result's columns (null where a register fills them), the branch, then
    // the base date and the registers' keys, dropped once used.
    const QStringList &colunas = ColunasAnaliseVendas();
    std::vector<const char *> select;
    for (const Campo &c : kCampos)
        select.push_back(c.origem);
    select.push_back("PD.COD_DIV");
    const qsizetype largura = qsizetype(select.size());
    const int entrega = int(select.size());
    select.push_back("PD.DT_ENTREGA");
    const int item = int(select.size());
    select.push_back("I.ITEM");
    // The product's code is read as its text and made a number here (integerCodeValue): the
    // pattern match in the statement cost more than the rest of the item's columns.
    const char *const codigoProduto = "I.COD_PROD";
    std::vector<const Cadastro *> cadastros{&kCliente, &kProduto, &kProdutoFilial};
    for (const Cadastro &c : kOutros)
        cadastros.push_back(&c);
    // A key several registers share is read once (the product's code costs a pattern match).
    const auto chave = [&](const char *sql) {
        for (size_t i = size_t(item) + 1; i < select.size(); ++i)
            if (std::strcmp(select[i], sql) == 0)
                return int(i);
        select.push_back(sql);
        return int(select.size()) - 1;
    };
    std::vector<Leitura> leituras(cadastros.size());
    for (size_t i = 0; i < cadastros.size(); ++i) {
        Leitura &l = leituras[i];
        l.cadastro = cadastros[i];
        l.colunaChave = chave(l.cadastro->chave ? l.cadastro->chave : codigoProduto);
        if (l.cadastro->segundaChave)
            l.colunaSegunda = chave(l.cadastro->segundaChave);
        for (const ValorCadastro &v : l.cadastro->valores)
            l.destinos.push_back(colunas.indexOf(QString::fromLatin1(v.coluna)));
    }
    Leitura &produtos = leituras[1], &filiais = leituras[2];
    const Origens o = origens(select);
    // Orders first: an order the items' statement then finds in the period is read after it.
    QHash<qlonglong, QVariantList> pedidos;
    lePedidos(db, a, o, {}, pedidos);
    std::vector<QVariantList> itens;
    {
        QVariantList valores;
        QSqlQuery q = db.exec(u"SELECT "_s + o.doItem.join(u", "_s) +
                                  // CROSS JOIN keeps the period's orders first, read along the
                                  // date index.
                                  u" FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I"_s +
                                  filtroPedidos(a, valores, true),
                              valores);
        db::forEachRow(q, [&](QVariantList &&r) { itens.push_back(std::move(r)); });
    }
    QVariantList faltam;
    std::unordered_set<qlonglong> vistos;
    for (const QVariantList &r : itens)
        if (!pedidos.contains(numero(r.last())) && vistos.insert(numero(r.last())).second)
            faltam << r.last();
    if (!faltam.isEmpty())
        lePedidos(db, a, o, faltam, pedidos);
    db::RowSet rows;
    rows.columns = colunas;
    rows.columns << u"COD_DIV"_s;
    rows.rows.reserve(qsizetype(itens.size()));
    for (QVariantList &r : itens) {
        const auto p = pedidos.constFind(numero(r.last()));
        if (p == pedidos.constEnd())
            continue; // the order is gone
        QVariantList linha;
        linha.reserve(qsizetype(o.fonte.size()));
        for (const auto &[de, i] : o.fonte)
            linha.append(de == 'I' ? std::move(r[i]) : de == 'P' ? (*p)[i] : nulo());
        QVariant &codigo = linha[produtos.colunaChave];
        const std::optional<int> valor =
            codigo.isNull() ? std::nullopt : db::integerCodeValue(codigo.toString());
        codigo = valor ? QVariant(*valor) : nulo();
        for (Leitura &l : leituras)
            if (&l != &filiais)
                l.anota(linha);
        rows.rows.append(std::move(linha));
    }
    itens.clear();
    for (Leitura &l : leituras)
        if (&l != &filiais)
            leCadastro(db, a.PCOD_EMP, l);
    // A product's branch rows, for the products found.
    for (const QVariant &p : produtos.codigos)
        if (produtos.acha(p, nulo()) != nullptr)
            filiais.codigos << p;
    leCadastro(db, a.PCOD_EMP, filiais);

    const qsizetype qtd = colunas.indexOf(u"QTD"_s);
    Datas datas{colunas.indexOf(u"ANO"_s), colunas.indexOf(u"MES_ANO"_s),
                colunas.indexOf(u"DATA_FINALIZACAO"_s), colunas.indexOf(u"HORA_FINALIZACAO"_s)};
    const qsizetype data = a.PTIPO_DATA == 1 ? entrega : colunas.indexOf(u"DATA"_s);
    const qsizetype fim = colunas.indexOf(u"DATAHORA_FINALIZACAO"_s);
    // Each register's texts by the part before them.
    std::vector<std::vector<QHash<QString, QVariant>>> textos;
    for (const Leitura &l : leituras)
        textos.emplace_back(l.destinos.size());
    const qsizetype pedido = colunas.indexOf(u"COD_PED"_s);
    // By order and item, the row's place last: what a stable sort by order and item gives.
    std::vector<std::tuple<qlonglong, qlonglong, qsizetype>> ordem;
    ordem.reserve(size_t(rows.rows.size()));
    for (QVariantList &r : rows.rows) {
        ordem.emplace_back(numero(r[pedido]), numero(r[item]), qsizetype(ordem.size()));
        datas.completa(r, r[data], r[fim]);
        const bool produto = produtos.acha(r) != nullptr;
        for (size_t i = 0; i < leituras.size(); ++i) {
            const Leitura &l = leituras[i];
            preenche(r, l, (&l != &filiais || produto) ? l.acha(r) : nullptr, qtd,
                     textos[i].data());
        }
        r.resize(largura);
    }
    // The date index gives the rows mostly in order already.
    if (std::is_sorted(ordem.begin(), ordem.end()))
        return rows;
    std::sort(ordem.begin(), ordem.end());
    QList<QVariantList> ordenadas;
    ordenadas.reserve(rows.rows.size());
    for (const auto &x : ordem)
        ordenadas.append(std::move(rows.rows[std::get<2>(x)]));
    rows.rows = std::move(ordenadas);
    return rows;
}

} // namespace tarvo::reports
