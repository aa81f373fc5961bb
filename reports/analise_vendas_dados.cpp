#include "reports/analise_vendas_dados.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "reports/report_forms.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

struct Campo {
    const char *coluna;
    const char *id;
    const char *legenda;
    const char *origem; // SQL over the aliases of the statement; null: filled after reading
    const char *mascara = "";
};

constexpr const char *kValor = "#,##0.00";
constexpr const char *kQtd = "#,###0.000";

#define QTD_SOLIC "COALESCE(I.QTD_SOLIC, I.QTD)"

const Campo kCampos[] = {
    {"ATIVIDADE", "dbpvtAtividade", "CLI-Atividade", "AT.DESCRICAO"},
    {"BAIRRO", "dbpvtBairro", "CLI-Bairro", "C.BAIRRO"},
    {"CELULAR", "dbpvtCelular", "CLI-Celular", "C.CELULAR"},
    {"CEP", "dbpvtCEP", "CLI-CEP", "C.CEP"},
    {"CIDADE", "dbpvtCidade", "CLI-Cidade", "C.CIDADE"},
    {"CLASSIFICACAO", "dbpvtClassificacao", "CLI-Classificação", "CC.DESCRICAO"},
    {"CNPJ_CPF", "dbpvtCNPJCPF", "CLI-CNPJ/CPF", "C.CNPJ"},
    {"COMPLEMENTO", "dbpvtComplemento", "CLI-Complemento", "C.COMPLEMENTO"},
    {"CONTATO", "dbpvtContato", "CLI-Contato", "C.CONTATO"},
    {"EMAIL", "dbpvtEmail", "CLI-Email", "C.EMAIL"},
    {"ENDERECO", "dbpvtEndereco", "CLI-Endereco",
     "COALESCE(C.ENDERECO, '') || ', ' || COALESCE(C.NUMERO, '')"},
    {"IE", "dbpvtIECliente", "CLI-IE", "C.IE"},
    {"ITINERARIO", "dbpvtItinerario", "CLI-Itinerário", "IT.ITNDES"},
    {"NOME_FANTASIA", "dbpvtNomeFantasia", "CLI-Nome Fantasia", "C.NOME_FANTASIA"},
    {"TIPO_PESSOA", "dbpvtPessoaFJ", "CLI-Pessoa FJ",
     "CASE C.PESSOA_FJ WHEN 'F' THEN 'FÍSICA' WHEN 'J' THEN 'JURÍDICA' END"},
    {"PROMOTOR", "dbpvtPromotor", "CLI-Promotor", "PR.NOME"},
    {"RAZAO_SOCIAL", "dbpvtRazaoSocial", "CLI-Razão Social", "C.RAZAO_SOCIAL"},
    {"REDE", "dbpvtRede", "CLI-Rede", "RD.DESCRICAO"},
    {"TELEFONE", "dbpvtTelefone", "CLI-Telefone", "C.TELEFONES"},
    {"UF", "dbpvtUF", "CLI-UF", "C.UF"},
    {"CATEGORIA", "dbpvtCategoria", "PRO-Categoria", "CT.DESCRICAO"},
    {"CLASSE", "dbpvtClasse", "PRO-Classe", "CL.DESCRICAO"},
    {"DEPARTAMENTO", "dbpvtDepartamento", "PRO-Departamento", "DP.DESCRICAO"},
    {"EAN", "dbpvtEAN", "PRO-EAN", "P.PROCODBAR"},
    {"EMBALAGEM", "dbpvtEmbalagem", "PRO-Embalagem", "EB.DESCRICAO"},
    {"FABRICANTE", "dbpvtFabricante", "PRO-Fabricante", "FB.DESCRICAO"},
    {"MARCA", "dbpvtMarca", "PRO-Marca", "MC.DESCRICAO"},
    {"MERCADORIA", "dbpvtMercadoria", "PRO-Mercadoria", "G.DESCRICAO"},
    {"NBM", "dbpvtNBM", "PRO-NCM", "P.NBM"},
    {"PRODUTO", "dbpvtProduto", "PRO-Produto",
     "TRIM(I.COD_PROD) || '-' || COALESCE(P.DESCRICAO, '')"},
    {"SECAO", "dbpvtSecao", "PRO-Seção", "SC.DESCRICAO"},
    {"SUBCATEGORIA", "dbpvtSubCategoria", "PRO-Sub-Categoria", "SB.DESCRICAO"},
    {"TIPO", "dbpvtTipo", "PRO-Tipo", "TP.DESCRICAO"},
    {"ANO", "dbpvtAno", "VDA-Ano", nullptr},
    {"CAIXA_PDV", "dbpvtCaixaPDV", "VDA-Caixa PDV", "CAST(PD.COD_CAIXA AS VARCHAR(10))"},
    {"CANAL_VENDA", "dbpvtCanalVenda", "VDA-Canal de Venda",
     "CASE WHEN PD.NUMVENPDV IS NOT NULL THEN 'PDV' WHEN PD.COD_PEDIDO_PDA IS NOT NULL THEN 'AFV'"
     " WHEN PD.FLAG_EC = 'S' THEN 'E-COMMERCE' ELSE 'ERP' END"},
    {"COD_LOTE", "dbpvtCodLote", "VDA-Cód. Lote", "PD.COD_LOTE"},
    {"COD_PED", "dbpvtCodPed", "VDA-Cód.Pedido", "PD.COD_PED"},
    {"CPG", "dbpvtCPG", "VDA-Condição de Pagamento", "CP.DESCRICAO"},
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
     "CAST(PD.COD_DIV AS VARCHAR(10)) || '-' || COALESCE(DV.NOME_FANTASIA, DV.RAZAO_SOCIAL, '')"},
    {"HORA_FINALIZACAO", "dbpvtHoraFinalizacao", "VDA-Hora Finalização", nullptr},
    {"LISTA_PRECO", "dbpvtListaPreco", "VDA-Lista de Preço", "LP.DESCRICAO"},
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
    {"PESO_BRUTO", "dbpvtPesoBruto", "VDA-Peso Bruto", "I.QTD * P.PESO_BRUTO", kQtd},
    {"PESO_LIQ", "dbpvtPesoLiq", "VDA-Peso Liquido", "I.QTD * P.PESO_LIQ", kQtd},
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
    {"SUPERVISOR", "dbpvtSupervisor", "VDA-Supervisor", "SV.NOME"},
    {"TIPO_MOVTO", "dbpvtTipoMovto", "VDA-Tipo de Movimento",
     "CAST(PD.TIPO_MOVTO AS VARCHAR(10)) || '-' || COALESCE(TM.DESCRICAO, '')"},
    {"UNID", "dbpvtUnid", "VDA-Unidade da Venda", "I.UNID"},
    {"FATORUN", "dbpvtUnidFator", "VDA-Unid. Fator", "I.FATOR_UND"},
    {"PE_UNID", "dbpvtUnidPE", "VDA-Unid. PE", "I.PE_UND"},
    {"USUARIO_CANCEL", "dbpvtUsuarioCancelamento", "VDA-Usuário Cancelamento Pedido",
     "PD.USUARIO_CANCEL"},
    {"USUARIO_CADASTRO", "dbpvtUsuCadastro", "VDA-Usuário Cadastro Pedido",
     "PD.USUARIO_CADASTRO"},
    {"VENDEDOR", "dbpvtVendedor", "VDA-Vendedor",
     "CAST(PD.COD_VEND AS VARCHAR(10)) || '-' || COALESCE(V.NOME, '')"},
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
    {"VR_IPI", "dbpvtVrIPI", "IMP-Vr.IPI", "IM.VR_IPI", kValor},
    {"VR_ICMS_ST", "dbpvtVrST", "IMP-Vr.ST", "IM.VR_ICMS_ST", kValor},
};
static_assert(std::size(kCampos) == 87);

#undef QTD_SOLIC

QDate dia(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d : v.toDateTime().date();
}

// The date-derived columns, filled from the rows read.
void completaDatas(db::RowSet &rows, int tipoData)
{
    const qsizetype ano = rows.columnIndex(u"ANO"_s), mes = rows.columnIndex(u"MES_ANO"_s),
                    diaFim = rows.columnIndex(u"DATA_FINALIZACAO"_s),
                    hora = rows.columnIndex(u"HORA_FINALIZACAO"_s),
                    fim = rows.columnIndex(u"DATAHORA_FINALIZACAO"_s),
                    base = rows.columnIndex(tipoData == 1 ? u"DT_ENTREGA_BASE"_s : u"DATA"_s);
    for (QVariantList &r : rows.rows) {
        const QDate d = dia(r[base]);
        if (d.isValid()) {
            r[ano] = d.year();
            r[mes] = d.toString(u"MM/yyyy"_s);
        }
        const QDateTime f = r[fim].toDateTime();
        if (f.isValid()) {
            r[diaFim] = f.toString(u"dd/MM/yyyy"_s);
            r[hora] = f.toString(u"HH:mm:ss"_s);
        }
    }
}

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

db::RowSet PRC_ERP_ANALISE_VENDAS(db::Database &db, const PRC_ERP_ANALISE_VENDAS_Args &a)
{
    QStringList select;
    for (const Campo &c : kCampos)
        select << (c.origem ? QString::fromUtf8(c.origem) : u"NULL"_s) + u" AS "_s +
                      QString::fromLatin1(c.coluna);
    select << u"PD.COD_DIV AS COD_DIV"_s << u"PD.DT_ENTREGA AS DT_ENTREGA_BASE"_s;
    const QString data = a.PTIPO_DATA == 1 ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
    const LimitesPeriodo periodo = Limites(a.PDT_INI, a.PDT_FIM);
    QVariantList valores{a.PCOD_EMP, periodo.inicio, periodo.fimAberto};
    QString sql =
        u"SELECT "_s + select.join(u", "_s) +
        // CROSS JOIN keeps the period's orders first, read along the date index.
        u" FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
        db.dialect().integerCode(u"I.COD_PROD"_s) +
        u" LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
        " LEFT JOIN TATIVIDADES AT ON AT.COD_EMP = C.COD_EMP AND AT.COD_ATIV = C.ATIVIDADE"
        " LEFT JOIN VD_CLASSCLI CC ON CC.COD_EMP = C.COD_EMP AND CC.COD_CLASS = C.COD_CLASS"
        " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = C.COD_EMP AND IT.ITNCOD = C.ITNCOD"
        " LEFT JOIN VD_PROMOTOR PR ON PR.COD_EMP = C.COD_EMP AND PR.COD_PROMOTOR = C.PROMOTOR"
        " LEFT JOIN TREDES RD ON RD.COD_EMP = C.COD_EMP AND RD.CODIGO = C.REDE"
        " LEFT JOIN CE_PRODUTOS_FILIAL FL ON FL.COD_EMP = P.COD_EMP AND FL.COD_FIL = PD.COD_DIV"
        " AND FL.COD_PROD = P.COD_PROD"
        " LEFT JOIN CC_DEPTOS DP ON DP.COD_EMP = FL.COD_EMP AND DP.ID_DEPTO = FL.ID_DEPTO"
        " LEFT JOIN CC_SECAO SC ON SC.COD_EMP = FL.COD_EMP AND SC.ID_SECAO = FL.ID_SECAO"
        " LEFT JOIN CC_LOCAL CT ON CT.COD_EMP = FL.COD_EMP AND CT.ID_LOCAL = FL.ID_LOCAL"
        " LEFT JOIN CC_SUBCATEGORIA SB ON SB.COD_EMP = FL.COD_EMP"
        " AND SB.ID_SUBCATEGORIA = FL.ID_SUBCATEGORIA"
        " LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = P.COD_EMP AND CL.COD_CLASSES = P.CLASSE"
        " LEFT JOIN CE_EMBALAGEM EB ON EB.COD_EMP = P.COD_EMP AND EB.COD_EMB = P.COD_EMB"
        " LEFT JOIN CE_FABRICANTE FB ON FB.COD_EMP = P.COD_EMP AND FB.COD_FABRIC = P.FABRICANTE"
        " LEFT JOIN CE_MARCAS MC ON MC.COD_EMP = P.COD_EMP AND MC.COD_MARCAS = P.MARCA"
        " LEFT JOIN CE_GRUPOS G ON G.COD_EMP = P.COD_EMP AND G.COD_GRUPO = P.GRUPO"
        " LEFT JOIN CE_TIPOS TP ON TP.COD_EMP = P.COD_EMP AND TP.COD_TIPO = P.COD_TIPO"
        " LEFT JOIN TCPG CP ON CP.COD_EMP = PD.COD_EMP AND CP.COD_PAGTO = PD.COD_PAGTO"
        " LEFT JOIN TDIVISAO DV ON DV.COD_EMP = PD.COD_EMP AND DV.COD_DIV = PD.COD_DIV"
        " LEFT JOIN VD_LISTAPRECO LP ON LP.COD_EMP = I.COD_EMP AND LP.COD_LSTPRC = I.COD_LSTPRC"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP AND V.COD_VEND = PD.COD_VEND"
        " LEFT JOIN SUPERVISOR_VENDAS SV ON SV.COD_EMP = V.COD_EMP AND SV.COD_SUP_VDA = V.COD_SUP_VDA"
        " LEFT JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = PD.COD_EMP AND TM.COD_TIPO_OP = PD.TIPO_MOVTO"
        " LEFT JOIN PV_PED_ITEM_IMPOSTO IM ON IM.COD_EMP = I.COD_EMP AND IM.COD_PED = I.COD_PED"
        " AND IM.ITEM = I.ITEM"
        " WHERE PD.COD_EMP = ? AND "_s +
        data + u" >= ? AND "_s + data + u" < ? AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"_s;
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
    sql += marcas.isEmpty() ? u" AND 1 = 0"_s : u" AND PD.SITUACAO IN ("_s + marcas.join(u", "_s) + u")"_s;
    const QString itens = a.PITENS_CANC.trimmed();
    if (itens == u"S"_s)
        sql += u" AND I.CANCELADO = 'S'"_s;
    else if (itens != u"A"_s)
        sql += u" AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s;
    // "+": sorting by the key, SQLite would walk every order along it.
    sql += u" ORDER BY +PD.COD_PED, +I.ITEM"_s;
    QSqlQuery q = db.exec(sql, valores);
    db::RowSet rows = db::RowSet::fromQuery(q);
    completaDatas(rows, a.PTIPO_DATA);
    const qsizetype base = rows.columnIndex(u"DT_ENTREGA_BASE"_s);
    rows.columns.removeAt(base);
    for (QVariantList &r : rows.rows)
        r.removeAt(base);
    return rows;
}

} // namespace tarvo::reports
