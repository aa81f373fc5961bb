#include "reports/analise_vendas_dados.h"

#include "framework/core/errors.h"
#include "framework/db/company_keys.h"
#include "framework/db/copied_rows.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/statistics.h"
#include "framework/db/value_slices.h"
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

// A description by its register's key (each of these registers is keyed by company and code),
// as a subquery rather than a join: PostgreSQL then plans the read of some hundred codes
// without weighing the joins' orders, which cost several times the read itself.
#define DESCRICAO(coluna, tabela, alias, chave, de)                                              \
    "(SELECT " alias "." coluna " FROM " tabela " " alias " WHERE " alias ".COD_EMP = " de       \
    ".COD_EMP AND " alias "." chave ")"

const Cadastro kCliente{
    "TCLIENTES C",
    "C.",
    "COD_CLI",
    "PD.COD_CLI",
    {{"ATIVIDADE", DESCRICAO("DESCRICAO", "TATIVIDADES", "AT", "COD_ATIV = C.ATIVIDADE", "C")},
     {"BAIRRO", "C.BAIRRO"},
     {"CELULAR", "C.CELULAR"},
     {"CEP", "C.CEP"},
     {"CIDADE", "C.CIDADE"},
     {"CLASSIFICACAO",
      DESCRICAO("DESCRICAO", "VD_CLASSCLI", "CC", "COD_CLASS = C.COD_CLASS", "C")},
     {"CNPJ_CPF", "C.CNPJ"},
     {"COMPLEMENTO", "C.COMPLEMENTO"},
     {"CONTATO", "C.CONTATO"},
     {"EMAIL", "C.EMAIL"},
     {"ENDERECO", "COALESCE(C.ENDERECO, '') || ', ' || COALESCE(C.NUMERO, '')"},
     {"IE", "C.IE"},
     {"ITINERARIO", DESCRICAO("ITNDES", "LG_ITINERARIO", "IT", "ITNCOD = C.ITNCOD", "C")},
     {"NOME_FANTASIA", "C.NOME_FANTASIA"},
     {"TIPO_PESSOA", "CASE C.PESSOA_FJ WHEN 'F' THEN 'FÍSICA' WHEN 'J' THEN 'JURÍDICA' END"},
     {"PROMOTOR", DESCRICAO("NOME", "VD_PROMOTOR", "PR", "COD_PROMOTOR = C.PROMOTOR", "C")},
     {"RAZAO_SOCIAL", "C.RAZAO_SOCIAL"},
     {"REDE", DESCRICAO("DESCRICAO", "TREDES", "RD", "CODIGO = C.REDE", "C")},
     {"TELEFONE", "C.TELEFONES"},
     {"UF", "C.UF"}}};

const Cadastro kProduto{
    "CE_PRODUTOS P",
    "P.",
    "COD_PROD",
    nullptr,
    {{"CLASSE", DESCRICAO("DESCRICAO", "CE_CLASSES", "CL", "COD_CLASSES = P.CLASSE", "P")},
     {"EAN", "P.PROCODBAR"},
     {"EMBALAGEM", DESCRICAO("DESCRICAO", "CE_EMBALAGEM", "EB", "COD_EMB = P.COD_EMB", "P")},
     {"FABRICANTE",
      DESCRICAO("DESCRICAO", "CE_FABRICANTE", "FB", "COD_FABRIC = P.FABRICANTE", "P")},
     {"MARCA", DESCRICAO("DESCRICAO", "CE_MARCAS", "MC", "COD_MARCAS = P.MARCA", "P")},
     {"MERCADORIA", DESCRICAO("DESCRICAO", "CE_GRUPOS", "G", "COD_GRUPO = P.GRUPO", "P")},
     {"NBM", "P.NBM"},
     {"PRODUTO", "COALESCE(P.DESCRICAO, '')", Uso::Sufixo},
     {"TIPO", DESCRICAO("DESCRICAO", "CE_TIPOS", "TP", "COD_TIPO = P.COD_TIPO", "P")},
     {"PESO_BRUTO", "P.PESO_BRUTO", Uso::VezesQtd},
     {"PESO_LIQ", "P.PESO_LIQ", Uso::VezesQtd}}};

// The product's rows of the branch, for a product found only.
const Cadastro kProdutoFilial{
    "CE_PRODUTOS_FILIAL FL",
    "FL.",
    "COD_PROD",
    nullptr,
    {{"CATEGORIA", DESCRICAO("DESCRICAO", "CC_LOCAL", "CT", "ID_LOCAL = FL.ID_LOCAL", "FL")},
     {"DEPARTAMENTO", DESCRICAO("DESCRICAO", "CC_DEPTOS", "DP", "ID_DEPTO = FL.ID_DEPTO", "FL")},
     {"SECAO", DESCRICAO("DESCRICAO", "CC_SECAO", "SC", "ID_SECAO = FL.ID_SECAO", "FL")},
     {"SUBCATEGORIA", DESCRICAO("DESCRICAO", "CC_SUBCATEGORIA", "SB",
                                "ID_SUBCATEGORIA = FL.ID_SUBCATEGORIA", "FL")}},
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
    {"VD_VENDEDOR V",
     "V.",
     "COD_VEND",
     "PD.COD_VEND",
     {{"SUPERVISOR", DESCRICAO("NOME", "SUPERVISOR_VENDAS", "SV", "COD_SUP_VDA = V.COD_SUP_VDA",
                               "V")},
      {"VENDEDOR", "COALESCE(V.NOME, '')", Uso::Sufixo}}},
    {"VD_TIPOMOVTO TM",
     "TM.",
     "COD_TIPO_OP",
     "PD.TIPO_MOVTO",
     {{"TIPO_MOVTO", "COALESCE(TM.DESCRICAO, '')", Uso::Sufixo}}},
};

#undef DESCRICAO

// The taxes the tax engine stored with each item: read with the period's orders (by their date
// index), and by their orders' codes for an order read by its code.
const Cadastro kImpostos{"PV_PED_ITEM_IMPOSTO IM",
                         "IM.",
                         "COD_PED",
                         "PD.COD_PED",
                         {{"VR_IPI", "IM.VR_IPI"}, {"VR_ICMS_ST", "IM.VR_ICMS_ST"}},
                         "ITEM",
                         "I.ITEM"};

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
    // The items of an order follow each other and name its registers alike: the last code
    // noted and the last one looked up are kept.
    std::optional<qlonglong> ultimoNotado;
    mutable std::optional<std::pair<qlonglong, qlonglong>> ultimaBusca;
    mutable const QVariantList *ultimoAchado = nullptr;

    void anota(const QVariant &c)
    {
        if (c.isNull())
            return;
        // Whole numbers kept as such: a text made of each row's code cost more than the rest.
        bool novo;
        if (inteiro(c)) {
            const qlonglong n = numero(c);
            if (ultimoNotado == n)
                return;
            ultimoNotado = n;
            novo = numerosVistos.insert(n).second;
        } else {
            novo = textosVistos.insert(c.toString()).second;
        }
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
    const QVariantList *acha(const QVariant &c, const QVariant &s) const
    {
        if (c.isNull())
            return nullptr;
        const bool semSegunda = s.isNull();
        if (inteiro(c) && (semSegunda || inteiro(s))) {
            const std::pair<qlonglong, qlonglong> k{numero(c), semSegunda ? 0 : numero(s)};
            if (ultimaBusca != k) {
                const auto it = porNumero.constFind(k);
                ultimaBusca = k;
                ultimoAchado = it == porNumero.constEnd() ? nullptr : &valores[*it];
            }
            return ultimoAchado;
        }
        const auto it = porTexto.constFind(c.toString() + QChar(0x1f) + s.toString());
        return it == porTexto.constEnd() ? nullptr : &valores[*it];
    }
};

QString selectCadastro(const Cadastro &c)
{
    QStringList select{QString::fromLatin1(c.alias) + QString::fromLatin1(c.codigo)};
    if (c.segundo)
        select << QString::fromLatin1(c.alias) + QString::fromLatin1(c.segundo);
    for (const ValorCadastro &v : c.valores)
        select << QString::fromUtf8(v.origem);
    return u"SELECT "_s + select.join(u", "_s);
}

// Keeps each row of the register's statement.
void guardaCadastro(QSqlQuery &q, Leitura &l)
{
    const Cadastro &c = *l.cadastro;
    const int primeiro = c.segundo ? 2 : 1;
    db::forEachRow(q, [&](QVariantList &&r) {
        const QVariant codigo = r[0], segundo = c.segundo ? r[1] : nulo();
        r.remove(0, primeiro);
        l.guarda(codigo, segundo, std::move(r));
    });
}

// Reads the register's rows of the codes, a slice at a time. A register keyed by the company and
// a whole-number code alone is read by the slice's key range as well, the codes sorted. Never
// analysed, PostgreSQL takes a table for about a row a page and weighs a hundred codes' lookups
// against one hash of the whole table, which it ran for every analysis (the whole catalogue or
// customer file); bounded by the range it reads the key from the first code to the last. It is
// one read either way, never one per code, with or without statistics.
void leCadastro(db::Database &db, int empresa, Leitura &l)
{
    const Cadastro &c = *l.cadastro;
    const QString base =
        selectCadastro(c) + u" FROM "_s + QString::fromLatin1(c.tabelas) + u" WHERE "_s;
    const bool porFaixa = !c.segundo && !l.codigos.isEmpty() &&
                          std::all_of(l.codigos.cbegin(), l.codigos.cend(), inteiro);
    if (!porFaixa) {
        db::forEachCompanyKeySlice(
            db, u"COD_EMP"_s, empresa, QString::fromLatin1(c.codigo), l.codigos,
            [&](const db::CompanyKeys &k) {
                QSqlQuery q = db.exec(base + k.condition, k.values);
                guardaCadastro(q, l);
            },
            QString::fromLatin1(c.alias));
        return;
    }
    QVariantList codigos = l.codigos;
    std::sort(codigos.begin(), codigos.end(),
              [](const QVariant &a, const QVariant &b) { return numero(a) < numero(b); });
    const QString codigo = QString::fromLatin1(c.alias) + QString::fromLatin1(c.codigo);
    db::forEachSlice(codigos, [&](const QString &lista, const QVariantList &fatia) {
        QVariantList valores{empresa, fatia.first(), fatia.last()};
        valores << fatia;
        QSqlQuery q = db.exec(base + QString::fromLatin1(c.alias) + u"COD_EMP = ? AND "_s + codigo +
                                  u" >= ? AND "_s + codigo + u" <= ? AND "_s + codigo + u" IN ("_s +
                                  lista + u")"_s,
                              valores);
        guardaCadastro(q, l);
    });
}

// The date-derived columns of a row, from its base date and its invoice stamp; consecutive
// items of an order give the same, made once.
struct Datas {
    QDate ultimoDia;
    bool temDia = false;
    QVariant ultimoFim;
    QVariant vAno = nulo(), vMes = nulo(), vDiaFim = nulo(), vHora = nulo();

    void calcula(const QVariant &base, const QVariant &fim)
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

// An order's rows of another table (its items, their taxes) by the order's whole key. The
// company is no constant of theirs (+ 0): bound to the order's, PostgreSQL would take the
// company's rows for a row or two where its statistics do not know the company (one that
// started after they were gathered) and read them all again for each order, the order's code
// a mere filter; so every order is looked up by its company and code together.
QString doPedido(const char *alias)
{
    const QString a = QString::fromLatin1(alias);
    return u" AND "_s + a + u".COD_EMP = PD.COD_EMP + 0 AND "_s + a + u".COD_PED = PD.COD_PED"_s;
}

// The conditions of the period's orders, and with `itens` of their items.
QString filtroPedidos(const PRC_ERP_ANALISE_VENDAS_Args &a, QVariantList &valores, bool itens)
{
    const QString data = a.PTIPO_DATA == 1 ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FIM);
    valores << a.PCOD_EMP << periodo.inicio << periodo.fimAberto;
    QString sql = u" WHERE PD.COD_EMP = ? AND "_s + data + u" >= ? AND "_s + data + u" < ?"_s;
    if (itens)
        sql += doPedido("I");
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
    sql += marcas.isEmpty()
               ? u" AND 1 = 0"_s
               : u" AND COALESCE(PD.SITUACAO, '') IN ("_s + marcas.join(u", "_s) + u")"_s;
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

// The period's orders by code and their items' taxes; `faltam`, orders an item names that are
// not among them (one changed or added between the statements), are read by their codes.
void lePedidos(db::Database &db, const PRC_ERP_ANALISE_VENDAS_Args &a, const Origens &o,
               const QVariantList &faltam, QHash<qlonglong, QVariantList> &pedidos,
               Leitura &impostos)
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
        const QString filtro = filtroPedidos(a, valores, false);
        QSqlQuery q = db.exec(select + filtro, valores);
        guarda(q);
        // CROSS JOIN keeps the orders first, read along the date index.
        QSqlQuery t = db.exec(selectCadastro(*impostos.cadastro) +
                                  u" FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM_IMPOSTO IM"_s +
                                  filtro + doPedido("IM"),
                              valores);
        guardaCadastro(t, impostos);
        return;
    }
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, a.PCOD_EMP, u"COD_PED"_s, faltam,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(select + u" WHERE "_s + k.condition, k.values);
            guarda(q);
        },
        u"PD."_s);
    impostos.codigos = faltam;
    leCadastro(db, a.PCOD_EMP, impostos);
}

// Where a result column's value comes from: the statement's value (the item's, the order's, or
// none: a null), unless a register or a date fills it.
struct Coluna {
    char de = 0;
    int indice = -1;  // in the item's or the order's values
    int leitura = -1; // the register that fills it
    int valor = -1;   // its value in the register's row
    Uso uso = Uso::Coluna;
    int data = -1;    // 0 year, 1 month/year, 2 day and 3 hour of the finalisation
};

// What the rows are made of: the statements' columns, the registers and each column's plan.
struct Analise {
    std::vector<const char *> select; // the result's columns, then the keys, dropped once used
    qsizetype largura = 0;            // the result's columns
    int entrega = -1, item = -1;
    Origens o;
    std::vector<Leitura> leituras; // customer, product, product's branch, others, taxes
    std::vector<Coluna> plano;
    std::vector<qsizetype> vezesQtd; // the columns of a register's value times the quantity

    Leitura &produtos() { return leituras[1]; }
    Leitura &filiais() { return leituras[2]; }
    Leitura &impostos() { return leituras.back(); }
    const QVariant &valor(int coluna, const QVariantList &i, const QVariantList &p) const
    {
        const auto &[de, indice] = o.fonte[size_t(coluna)];
        return de == 'I' ? i[indice] : de == 'P' ? p[indice] : nulo();
    }
};

Analise analise()
{
    Analise x;
    const QStringList &colunas = ColunasAnaliseVendas();
    for (const Campo &c : kCampos)
        x.select.push_back(c.origem);
    x.select.push_back("PD.COD_DIV");
    x.largura = qsizetype(x.select.size());
    x.entrega = int(x.select.size());
    x.select.push_back("PD.DT_ENTREGA");
    x.item = int(x.select.size());
    x.select.push_back("I.ITEM");
    // The product's code is read as its text and made a number here (integerCodeValue): the
    // pattern match in the statement cost more than the rest of the item's columns.
    const char *const codigoProduto = "I.COD_PROD";
    std::vector<const Cadastro *> cadastros{&kCliente, &kProduto, &kProdutoFilial};
    for (const Cadastro &c : kOutros)
        cadastros.push_back(&c);
    cadastros.push_back(&kImpostos);
    // A key several registers share is read once (the product's code costs a pattern match).
    const auto chave = [&](const char *sql) {
        for (size_t i = size_t(x.item); i < x.select.size(); ++i)
            if (std::strcmp(x.select[i], sql) == 0)
                return int(i);
        x.select.push_back(sql);
        return int(x.select.size()) - 1;
    };
    x.leituras.resize(cadastros.size());
    x.plano.resize(size_t(x.largura));
    for (size_t i = 0; i < cadastros.size(); ++i) {
        Leitura &l = x.leituras[i];
        l.cadastro = cadastros[i];
        l.colunaChave = chave(l.cadastro->chave ? l.cadastro->chave : codigoProduto);
        if (l.cadastro->segundaChave)
            l.colunaSegunda = chave(l.cadastro->segundaChave);
        for (const ValorCadastro &v : l.cadastro->valores) {
            const qsizetype destino = colunas.indexOf(QString::fromLatin1(v.coluna));
            l.destinos.push_back(destino);
            x.plano[size_t(destino)].leitura = int(i);
            x.plano[size_t(destino)].valor = int(l.destinos.size()) - 1;
            x.plano[size_t(destino)].uso = v.uso;
            if (v.uso == Uso::VezesQtd)
                x.vezesQtd.push_back(destino);
        }
    }
    int d = 0;
    for (const char *c : {"ANO", "MES_ANO", "DATA_FINALIZACAO", "HORA_FINALIZACAO"})
        x.plano[size_t(colunas.indexOf(QString::fromLatin1(c)))].data = d++;
    x.o = origens(x.select);
    for (qsizetype c = 0; c < x.largura; ++c) {
        x.plano[size_t(c)].de = x.o.fonte[size_t(c)].first;
        x.plano[size_t(c)].indice = x.o.fonte[size_t(c)].second;
    }
    return x;
}

// An item read, with its order.
struct Item {
    QVariantList valores;
    const QVariantList *pedido = nullptr;
};

// The period's items; the orders they name that the first read missed are read after them.
std::vector<Item> leItens(db::Database &db, const PRC_ERP_ANALISE_VENDAS_Args &a, Analise &x,
                          QHash<qlonglong, QVariantList> &pedidos)
{
    lePedidos(db, a, x.o, {}, pedidos, x.impostos());
    std::vector<Item> itens;
    {
        QVariantList valores;
        // CROSS JOIN keeps the period's orders first, read along the date index. Streamed: the
        // rows are taken while the server makes the rest.
        const QString sql = u"SELECT "_s + x.o.doItem.join(u", "_s) +
                            u" FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I"_s +
                            filtroPedidos(a, valores, true);
        db::forEachCopiedRowValues(db, sql, valores,
                                   [&](QVariantList &&r) { itens.push_back({std::move(r)}); });
    }
    QVariantList faltam;
    std::unordered_set<qlonglong> vistos;
    std::optional<qlonglong> anterior;
    for (const Item &i : itens) {
        const QVariant &pedido = i.valores.last();
        const qlonglong codigo = numero(pedido);
        if (anterior == codigo)
            continue;
        anterior = codigo;
        if (!pedidos.contains(codigo) && vistos.insert(codigo).second)
            faltam << pedido;
    }
    if (!faltam.isEmpty())
        lePedidos(db, a, x.o, faltam, pedidos, x.impostos());
    // Each item with its order, and the registers' codes it names; an item whose order is gone
    // is left out.
    const int produto = x.o.fonte[size_t(x.produtos().colunaChave)].second;
    std::vector<Item> comPedido;
    comPedido.reserve(itens.size());
    // The registers an order's own values name are noted once for all its items.
    std::vector<Leitura *> doItem, doPedido;
    for (Leitura &l : x.leituras)
        if (&l != &x.filiais() && &l != &x.impostos())
            (x.o.fonte[size_t(l.colunaChave)].first == 'I' ? doItem : doPedido).push_back(&l);
    const QVariantList *ultimo = nullptr;
    qlonglong ultimoCodigo = 0;
    for (Item &i : itens) {
        const qlonglong codigo = numero(i.valores.last());
        const bool outroPedido = !ultimo || codigo != ultimoCodigo;
        if (outroPedido) {
            const auto p = pedidos.constFind(codigo);
            ultimo = p == pedidos.constEnd() ? nullptr : &*p;
            ultimoCodigo = codigo;
            if (!ultimo)
                continue;
        }
        i.pedido = ultimo;
        QVariant &c = i.valores[produto];
        const std::optional<int> v = c.isNull() ? std::nullopt : db::integerCodeValue(c.toString());
        c = v ? QVariant(*v) : nulo();
        for (Leitura *l : doItem)
            l->anota(x.valor(l->colunaChave, i.valores, *i.pedido));
        if (outroPedido)
            for (Leitura *l : doPedido)
                l->anota(x.valor(l->colunaChave, i.valores, *i.pedido));
        comPedido.push_back(std::move(i));
    }
    return comPedido;
}

// The texts a register's value ends, per column, by the part before them (which names the
// register's row); an order's column keeps its last one, the same for all the order's items.
struct Sufixos {
    struct Ultimo {
        const QVariant *antes = nullptr;
        const QVariantList *v = nullptr;
        QVariant texto;
    };
    std::vector<QHash<QString, QVariant>> porAntes;
    std::vector<Ultimo> ultimos;

    explicit Sufixos(qsizetype colunas) : porAntes(size_t(colunas)), ultimos(size_t(colunas)) {}
    const QVariant &texto(qsizetype c, const Coluna &col, const QVariant &antes,
                          const QVariantList *v)
    {
        Ultimo &u = ultimos[size_t(c)];
        if (col.de == 'P' && u.antes == &antes && u.v == v)
            return u.texto;
        QVariant &t = porAntes[size_t(c)][antes.toString()];
        if (!t.isValid())
            t = antes.toString() + (v ? (*v)[col.valor].toString() : QString());
        if (col.de != 'P')
            return t;
        u = {&antes, v, t};
        return u.texto;
    }
};

// One result row, each value put once: the statement's, or the register's or date's that
// fills it.
QVariantList linha(const Analise &x, Item &item, const std::vector<const QVariantList *> &achados,
                   const Datas &datas, qsizetype qtd, Sufixos &sufixos)
{
    QVariantList &r = item.valores;
    const QVariantList &p = *item.pedido;
    // The quantities' products before the item's values move into the row.
    QVariant vezesQtd[4];
    int nVezes = 0;
    for (const qsizetype c : x.vezesQtd)
        if (const QVariantList *v = achados[size_t(x.plano[size_t(c)].leitura)])
            vezesQtd[nVezes++] = vezes(x.valor(int(qtd), r, p), (*v)[x.plano[size_t(c)].valor]);
    const QVariant *datasFeitas[] = {&datas.vAno, &datas.vMes, &datas.vDiaFim, &datas.vHora};
    QVariantList out;
    out.reserve(x.largura);
    nVezes = 0;
    for (qsizetype c = 0; c < x.largura; ++c) {
        const Coluna &col = x.plano[size_t(c)];
        if (col.data >= 0) {
            out.emplaceBack(*datasFeitas[col.data]);
            continue;
        }
        if (col.leitura >= 0) {
            const QVariantList *v = achados[size_t(col.leitura)];
            if (col.uso == Uso::Coluna && v && (*v)[col.valor].isValid()) {
                out.emplaceBack((*v)[col.valor]);
                continue;
            }
            if (col.uso == Uso::VezesQtd && v) {
                out.emplaceBack(std::move(vezesQtd[nVezes++]));
                continue;
            }
            if (col.uso == Uso::Sufixo) {
                const QVariant &antes = x.valor(int(c), r, p);
                if (!antes.isNull()) {
                    out.emplaceBack(sufixos.texto(c, col, antes, v));
                    continue;
                }
            }
            // Else (or for a null text, kept as no value) the null read stays.
        }
        if (col.de == 'I')
            out.emplaceBack(std::move(r[col.indice]));
        else
            out.emplaceBack(col.de == 'P' ? p[col.indice] : nulo());
    }
    return out;
}

// PostgreSQL plans the products' branch rows, never analysed (a restore, an import), as a few
// hundred rows and reads them whole for the analysis' products: their statistics first, outside
// any transaction so that no one waits on ANALYZE's lock; once gathered, only the catalogue is
// asked. Plans without them are slower, not wrong: a failure is only logged.
void confereEstatisticasDasFiliais(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {u"CE_PRODUTOS_FILIAL"_s});
    } catch (const std::exception &e) {
        qWarning("Estatísticas dos cadastros não atualizadas: %s", qUtf8Printable(errorMessage(e)));
    }
}

} // namespace

db::RowSet PRC_ERP_ANALISE_VENDAS(db::Database &db, const PRC_ERP_ANALISE_VENDAS_Args &a)
{
    confereEstatisticasDasFiliais(db);
    Analise x = analise();
    QHash<qlonglong, QVariantList> pedidos;
    std::vector<Item> itens = leItens(db, a, x, pedidos);
    Leitura &produtos = x.produtos(), &filiais = x.filiais();
    for (Leitura &l : x.leituras)
        if (&l != &filiais && &l != &x.impostos())
            leCadastro(db, a.PCOD_EMP, l);
    // A product's branch rows, for the products found.
    for (const QVariant &p : produtos.codigos)
        if (produtos.acha(p, nulo()) != nullptr)
            filiais.codigos << p;
    leCadastro(db, a.PCOD_EMP, filiais);

    const QStringList &colunas = ColunasAnaliseVendas();
    const qsizetype qtd = colunas.indexOf(u"QTD"_s);
    const int data = a.PTIPO_DATA == 1 ? x.entrega : int(colunas.indexOf(u"DATA"_s));
    const int fim = int(colunas.indexOf(u"DATAHORA_FINALIZACAO"_s));
    // By order and item, the item's place last: what a stable sort by order and item gives.
    std::vector<std::tuple<qlonglong, qlonglong, size_t>> ordem;
    ordem.reserve(itens.size());
    for (const Item &i : itens)
        ordem.emplace_back(numero(i.valores.last()), numero(x.valor(x.item, i.valores, *i.pedido)),
                           ordem.size());
    // The date index gives the rows mostly in order already.
    if (!std::is_sorted(ordem.begin(), ordem.end()))
        std::sort(ordem.begin(), ordem.end());
    Sufixos sufixos(x.largura);
    db::RowSet rows;
    rows.columns = colunas;
    rows.columns << u"COD_DIV"_s;
    rows.rows.reserve(qsizetype(itens.size()));
    Datas datas;
    std::vector<const QVariantList *> achados(x.leituras.size());
    // The registers keyed by the order alone, and the dates, change with the order only.
    std::vector<bool> doItem;
    for (const Leitura &l : x.leituras)
        doItem.push_back(x.o.fonte[size_t(l.colunaChave)].first == 'I' ||
                         (l.colunaSegunda >= 0 && x.o.fonte[size_t(l.colunaSegunda)].first == 'I'));
    const QVariantList *pedidoAnterior = nullptr;
    for (const auto &[pedido, numeroItem, lugar] : ordem) {
        Item &i = itens[lugar];
        const QVariantList &r = i.valores, &p = *i.pedido;
        const bool outroPedido = i.pedido != pedidoAnterior;
        pedidoAnterior = i.pedido;
        if (outroPedido)
            datas.calcula(x.valor(data, r, p), x.valor(fim, r, p));
        for (size_t l = 0; l < x.leituras.size(); ++l) {
            if (!doItem[l] && !outroPedido)
                continue;
            const Leitura &le = x.leituras[l];
            achados[l] = le.acha(x.valor(le.colunaChave, r, p),
                                 le.colunaSegunda < 0 ? nulo() : x.valor(le.colunaSegunda, r, p));
        }
        // A product's branch row only for a product found.
        if (!achados[1])
            achados[2] = nullptr;
        rows.rows.append(linha(x, i, achados, datas, qtd, sufixos));
        // Its memory serves the rows that follow.
        i.valores = QVariantList();
    }
    return rows;
}

} // namespace tarvo::reports
