#include "logistics/regras/analise_logistica_dados.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString situacaoRomaneio(const QString &codigo)
{
    static const QStringList textos{u"ABERTO"_s, u"EM ANDAMENTO"_s, u"FECHADO E CONFERIDO"_s,
                                    u"BAIXADO EM LOTE"_s};
    bool ok = false;
    const int i = codigo.trimmed().toInt(&ok);
    return ok && i >= 0 && i < textos.size() ? textos.at(i) : codigo.trimmed();
}

QVariant situacaoMDFe(const QVariant &codigo)
{
    static const QStringList textos{
        u"NÃO GERADO"_s,          u"A GERAR"_s,           u"PENDENTE"_s,
        u"XML GERADO"_s,          u"ASSINADO E ENVIADO"_s, u"EM PROCESSAMENTO NA SEFAZ"_s,
        u"AUTORIZADO"_s,          u"A ENCERRAR"_s,        u"ENCERRADO"_s,
        u"ENCERRAMENTO REJEITADO"_s, u"REJEITADO PELA SEFAZ"_s, u"CANCELADO"_s};
    if (codigo.isNull())
        return QVariant();
    const int i = codigo.toInt();
    return i >= 0 && i < textos.size() ? QVariant(textos.at(i)) : QVariant(QString::number(i));
}

// The raw columns both document kinds select, in this order; %1 to %6 are the kind's own
// expressions: batch, payment term, seller, unit cost, product code, unit (%2, %3 and %5
// in the joins).
const QString kSelecao =
    u"SELECT R.ROMID, R.DATA, R.SITUACAO, R.AJUDANTE, R.CONFERENTE, R.DT_INCALT,"
    " R.DT_HR_AVERBACAO, R.DATHORCHG, R.DATHORSAI, I.ITNDES, R.KMINI, R.KMFIM, R.OBSSAI,"
    " R.PESBRU, R.PESLIQ, V.PLACA, R.QTDENT, R.USUA_INCALT, R.USUARIO_AVERBACAO, V.MODELO,"
    " R.USUARIO, V.CAPAC_KG, R.MDFE_DATA_ENCERRAMENTO, R.MDFE_DATA_PROTOCOLO, R.MDFE_NUM,"
    " R.MDFE_SERIE, R.MDFE_SITUACAO, R.MDFE_USUARIO_ENCERRAMENTO, R.MDFE_USUARIO_REGISTRO,"
    " ATV.DESCRICAO, C.BAIRRO, C.CEP, CL.DESCRICAO, CI.DESCRICAO, C.CNPJ, %1, C.COMPLEMENTO,"
    " CP.DESCRICAO,"
    " D.COD_PED, C.ENDERECO, X.NF, C.NOME_FANTASIA, C.NUMERO, C.RAZAO_SOCIAL, D.SEQ,"
    " D.TIPO_DOCTO, C.UF, VD.NOME, IT.QTD, %4, IT.VR_TOTAL, PR.CLASSE, PR.COD_AUX, %5,"
    " PR.PROCODBAR, PR.FABRICANTE, PR.FATORUN, PR.PE_UNID, PR.DESCRICAO, %6"
    // CROSS JOIN keeps SQLite's order, loads of the period first: it would otherwise start
    // from every document or line of the company. The join conditions are in the WHERE.
    " FROM LG_ROMANEIO R CROSS JOIN LG_ROMANEIO_ITENS D"_s;

// The product first: PostgreSQL keeps the written order of joins past its collapse limit.
const QString kCliente =
    // The product code is text on the lines and a number in the register: the line's code is
    // converted (%7), so the register is read by its key.
    u" LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = IT.COD_EMP AND PR.COD_PROD = %7"
    " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = R.COD_EMP AND I.ITNCOD = R.ITNCOD"
    " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
    " LEFT JOIN TCLIENTES C ON C.COD_EMP = X.COD_EMP AND C.COD_CLI = X.COD_CLI"
    " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
    " LEFT JOIN TATIVIDADES ATV ON ATV.COD_EMP = C.COD_EMP AND ATV.COD_ATIV = C.ATIVIDADE"
    " LEFT JOIN VD_CLASSCLI CL ON CL.COD_EMP = C.COD_EMP AND CL.COD_CLASS = C.COD_CLASS"
    " LEFT JOIN TCPG CP ON CP.COD_EMP = X.COD_EMP AND CP.COD_PAGTO = %2"
    " LEFT JOIN VD_VENDEDOR VD ON VD.COD_EMP = X.COD_EMP AND VD.COD_VEND = %3"
    ""_s;

const QString kCondicao =
    u" WHERE R.COD_EMP = ? AND R.DATA >= ? AND R.DATA < ? AND D.COD_EMP = R.COD_EMP"
    " AND D.ROMID = R.ROMID AND (? = 0 OR D.COD_FIL = ?)"
    " AND R.SITUACAO IN (?, ?, ?, ?)"_s;

QString selecaoPedidosAnalise(db::Database &db)
{
    return (kSelecao +
            u" CROSS JOIN PV_PEDIDO X CROSS JOIN PV_PED_ITEM IT"_s + kCliente + kCondicao +
            u" AND X.COD_EMP = D.COD_EMP AND X.COD_PED = D.COD_PED AND IT.COD_EMP = X.COD_EMP"
            " AND IT.COD_PED = X.COD_PED AND D.TIPO_DOCTO = 'PD'"
            " AND COALESCE(IT.CANCELADO, 'N') <> 'S'"_s)
        .arg(u"X.COD_LOTE"_s, u"X.COD_PAGTO"_s, u"X.COD_VEND"_s, u"IT.VR_CUSTO"_s,
             u"IT.COD_PROD"_s, u"IT.UNID"_s, db.dialect().integerCode(u"TRIM(IT.COD_PROD)"_s));
}

QString selecaoNotasAnalise(db::Database &db)
{
    return (kSelecao +
            u" CROSS JOIN NF_LANC X CROSS JOIN NF_LANC_ITEM IT"_s + kCliente + kCondicao +
            u" AND X.COD_EMP = D.COD_EMP AND X.NF = D.COD_PED AND X.COD_DIV = D.COD_FIL"
            " AND X.SERIE = D.SERIE AND IT.COD_EMP = X.COD_EMP AND IT.COD_DIV = X.COD_DIV"
            " AND IT.COD_LANC = X.COD_LANC AND D.TIPO_DOCTO = 'NF'"_s)
        .arg(u"CAST(NULL AS INTEGER)"_s, u"X.CPG"_s, u"C.VENDEDOR"_s, u"PR.VR_COMPRA"_s,
             u"IT.PRODUTO"_s, u"PR.UNID"_s, db.dialect().integerCode(u"TRIM(IT.PRODUTO)"_s));
}

QVariant aparado(const QVariant &v)
{
    return v.isNull() ? v : QVariant(v.toString().trimmed());
}

double percentual(double peso, double capacidade)
{
    return capacidade > 0 ? peso * 100.0 / capacidade : 0.0;
}

// One result row, in the grid's field order, from the raw columns of kSelecao.
QVariantList linha(const QSqlQuery &q)
{
    auto v = [&q](int i) { return q.value(i); };
    const double qtd = v(48).toDouble();
    const double custo = ArredondaValor(qtd * v(49).toDouble(), 5);
    const double venda = ArredondaValor(v(50).toDouble(), 7);
    const double pesoBruto = v(13).toDouble();
    const double pesoLiquido = v(14).toDouble();
    const double capacidade = v(21).toDouble();
    const int km = v(10).isNull() || v(11).isNull() ? 0 : std::max(0, v(11).toInt() - v(10).toInt());
    const QDateTime data = db::toDateTime(v(1));
    auto dataHora = [&v](int i) { return v(i).isNull() ? QVariant() : QVariant(db::toDateTime(v(i))); };
    return {
        // ENTREGA
        aparado(v(29)), aparado(v(30)), aparado(v(31)), aparado(v(32)), aparado(v(33)), aparado(v(34)),
        v(35), aparado(v(36)), aparado(v(37)), v(38), aparado(v(39)),
        ArredondaValor(venda - custo, 5), v(40), aparado(v(41)), aparado(v(42)),
        QVariant(), // OCORRENCIA
        aparado(v(43)), v(44),
        QVariant(), // SITUACAO_FINANC
        aparado(v(45)), aparado(v(46)),
        QVariant(), // VR_TITULO
        aparado(v(47)), custo, venda,
        // MDFe
        dataHora(22), dataHora(23), v(24), aparado(v(25)), situacaoMDFe(v(26)), aparado(v(27)),
        aparado(v(28)),
        // PRO
        aparado(v(51)), aparado(v(52)), aparado(v(53)), aparado(v(54)), aparado(v(55)), aparado(v(56)),
        aparado(v(57)), aparado(v(58)), aparado(v(59)),
        // ROM
        aparado(v(3)), capacidade, aparado(v(4)), data, dataHora(5), dataHora(6), dataHora(7),
        dataHora(8), aparado(v(9)), v(10), v(11), km,
        data.isValid() ? QVariant(data.toString(u"MM/yyyy"_s)) : QVariant(), aparado(v(12)),
        percentual(pesoBruto, capacidade), percentual(pesoLiquido, capacidade),
        ArredondaValor(pesoBruto, 2), ArredondaValor(pesoLiquido, 2), aparado(v(15)), v(16),
        v(0), situacaoRomaneio(v(2).toString()), aparado(v(17)), aparado(v(18)), aparado(v(19)),
        aparado(v(20))};
}

QVariant situacao(const db::RoutineContext &ctx, const QString &nome)
{
    const QVariant v = ctx.param(nome);
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                            : QVariant(v.toString().trimmed());
}

void consultaAnalise(db::RoutineContext &ctx)
{
    const int filial = ctx.param(u"@PCOD_DIV"_s).toInt();
    const QVariantList params{ctx.param(u"@PCOD_EMP"_s).toInt(),
                              QDateTime(ctx.param(u"@PDT_INI"_s).toDate(), QTime(0, 0)),
                              QDateTime(ctx.param(u"@PDT_FIM"_s).toDate().addDays(1), QTime(0, 0)),
                              filial,
                              filial,
                              situacao(ctx, u"@PROM_ABERTO"_s),
                              situacao(ctx, u"@PROM_ANDAMENTO"_s),
                              situacao(ctx, u"@PROM_FECHADO"_s),
                              situacao(ctx, u"@PPED_BXLOTE"_s)};
    db::RowSet rows;
    rows.columns = ColunasAnaliseLogistica();
    // By load, then the document's place in it: ROMID, SEQ and COD_PED of the selection.
    QSqlQuery q = ctx.db().exec(selecaoPedidosAnalise(ctx.db()) + u" UNION ALL "_s +
                                    selecaoNotasAnalise(ctx.db()) +
                                    u" ORDER BY 1, 45, 39"_s,
                                params + params);
    while (q.next())
        rows.rows.append(linha(q));
    ctx.addResultSet(std::move(rows));
}

} // namespace

const QStringList &ColunasAnaliseLogistica()
{
    static const QStringList colunas{
        u"ATIVIDADE_CLI"_s, u"BAIRRO_ENTREGA"_s, u"CEP_ENTREGA"_s, u"CLASSIFICACAO_CLI"_s,
        u"CIDADE_ENTREGA"_s, u"CNPJ"_s, u"COD_LOTE"_s, u"COMPLEMENTO_ENTREGA"_s, u"COND_PAGTO"_s,
        u"COD_PED"_s, u"ENDERECO_ENTREGA"_s, u"LUCRO_BRUTO"_s, u"NF"_s, u"NOME_FANTASIA"_s,
        u"NUMERO_ENTREGA"_s, u"OCORRENCIA"_s, u"RAZAO_SOCIAL"_s, u"SEQ"_s, u"SITUACAO_FINANC"_s,
        u"TIPO_DOCTO"_s, u"UF_ENTREGA"_s, u"VR_TITULO"_s, u"VENDEDOR"_s, u"VR_CUSTO"_s,
        u"VR_VENDA"_s, u"MDFE_DATA_ENCERRAMENTO"_s, u"MDFE_DATA_REGISTRO"_s, u"MDFE_NUM"_s,
        u"MDFE_SERIE"_s, u"MDFE_SITUACAO"_s, u"MDFE_USUARIO_ENCERRAMENTO"_s,
        u"MDFE_USUARIO_REGISTRO"_s, u"CLASSE"_s, u"COD_AUX"_s, u"COD_PROD"_s, u"PROCODBAR"_s,
        u"FABRICANTE"_s, u"FATORUN"_s, u"PE_UNID"_s, u"PRODUTO"_s, u"UNID"_s, u"AJUDANTE"_s,
        u"CAPACIDADE_VEICULO"_s, u"CONFERENTE"_s, u"DATA"_s, u"DT_ALTERACAO"_s,
        u"DT_HR_AVERBACAO"_s, u"DATHORCHG"_s, u"DATHORSAI"_s, u"ITINERARIO"_s, u"KMINI"_s,
        u"KMFIM"_s, u"KM_PERCORRIDO"_s, u"MES_ANO"_s, u"ObsSai"_s, u"PERC_OCUPACAO_BRUTO"_s,
        u"PERC_OCUPACAO_LIQ"_s, u"PesBru"_s, u"PesLiq"_s, u"PLACA"_s, u"QTD_ENTREGA"_s,
        u"ROMID"_s, u"SITUACAO_ROMANEIO"_s, u"USUARIO_ALTERACAO"_s, u"USUARIO_AVERBACAO"_s,
        u"VEICULO"_s, u"USUARIO_CADASTRO"_s};
    return colunas;
}

QList<report::PivotField> CamposAnaliseLogistica()
{
    struct Campo {
        QString id, coluna, titulo, mascara;
    };
    static const QList<Campo> campos{
        {u"dbpvtAtividade"_s, u"ATIVIDADE_CLI"_s, u"ENTREGA-Atividade"_s, u""_s},
        {u"dbpvtBairroEntrega"_s, u"BAIRRO_ENTREGA"_s, u"ENTREGA-Bairro"_s, u""_s},
        {u"dbpvtCEPEntrega"_s, u"CEP_ENTREGA"_s, u"ENTREGA-CEP"_s, u""_s},
        {u"dbpvtClassificacao"_s, u"CLASSIFICACAO_CLI"_s, u"ENTREGA-Classificação"_s, u""_s},
        {u"dbpvtCidadeEntrega"_s, u"CIDADE_ENTREGA"_s, u"ENTREGA-Cidade"_s, u""_s},
        {u"dbpvtCNPJ"_s, u"CNPJ"_s, u"ENTREGA-CNPJ"_s, u""_s},
        {u"dbpvtCodLote"_s, u"COD_LOTE"_s, u"ENTREGA-Código do Lote"_s, u""_s},
        {u"dbpvtComplementoEntrega"_s, u"COMPLEMENTO_ENTREGA"_s, u"ENTREGA-Complemento"_s, u""_s},
        {u"dbpvtCondPagto"_s, u"COND_PAGTO"_s, u"ENTREGA-Cond Pagto"_s, u""_s},
        {u"dbpvtDocumento"_s, u"COD_PED"_s, u"ENTREGA-Documento"_s, u""_s},
        {u"dbpvtEnderecoEntrega"_s, u"ENDERECO_ENTREGA"_s, u"ENTREGA-Endereço"_s, u""_s},
        {u"dbpvtLucroBruto"_s, u"LUCRO_BRUTO"_s, u"ENTREGA-Lucro Bruto"_s, u""_s},
        {u"dbpvtNF"_s, u"NF"_s, u"ENTREGA-NF"_s, u""_s},
        {u"dbpvtNomeFantasia"_s, u"NOME_FANTASIA"_s, u"ENTREGA-Nome Fantasia"_s, u""_s},
        {u"dbpvtNumeroEntrega"_s, u"NUMERO_ENTREGA"_s, u"ENTREGA-Número"_s, u""_s},
        {u"dbpvtOcorrencia"_s, u"OCORRENCIA"_s, u"ENTREGA-Ocorrência"_s, u""_s},
        {u"dbpvtRazaoSocial"_s, u"RAZAO_SOCIAL"_s, u"ENTREGA-Razao Social"_s, u""_s},
        {u"dbpvtSeq"_s, u"SEQ"_s, u"ENTREGA-Sequência"_s, u""_s},
        {u"dbpvtSitFinan"_s, u"SITUACAO_FINANC"_s, u"ENTREGA-Situação Financ"_s, u""_s},
        {u"dbpvtTipoDocto"_s, u"TIPO_DOCTO"_s, u"ENTREGA-Tipo Docto"_s, u""_s},
        {u"dbpvtUFEntrega"_s, u"UF_ENTREGA"_s, u"ENTREGA-UF"_s, u""_s},
        {u"dbpvtValorFinanceiro"_s, u"VR_TITULO"_s, u"ENTREGA-Valor Financeiro"_s, u""_s},
        {u"dbpvtVendedor"_s, u"VENDEDOR"_s, u"ENTREGA-Vendedor"_s, u""_s},
        {u"dbpvtVrCusto"_s, u"VR_CUSTO"_s, u"ENTREGA-Vr.Custo"_s, u""_s},
        {u"dbpvtVrVenda"_s, u"VR_VENDA"_s, u"ENTREGA-Vr.Venda"_s, u""_s},
        {u"dbpvtMDFeDataEncerramento"_s, u"MDFE_DATA_ENCERRAMENTO"_s, u"MDFe-Data Encerramento"_s, u""_s},
        {u"dbpvtMDFeDataRegistro"_s, u"MDFE_DATA_REGISTRO"_s, u"MDFe-Data Registro"_s, u""_s},
        {u"dbpvtMDFeNumero"_s, u"MDFE_NUM"_s, u"MDFe-Número"_s, u""_s},
        {u"dbpvtMDFeSerie"_s, u"MDFE_SERIE"_s, u"MDFe-Série"_s, u""_s},
        {u"dbpvtMDFeSituacao"_s, u"MDFE_SITUACAO"_s, u"MDFe-Situação"_s, u""_s},
        {u"dbpvtMDFeUsuarioEncerramento"_s, u"MDFE_USUARIO_ENCERRAMENTO"_s, u"MDFe-Usuário Encerramento"_s, u""_s},
        {u"dbpvtMDFeUsuarioRegistro"_s, u"MDFE_USUARIO_REGISTRO"_s, u"MDFe-Usuário Registro"_s, u""_s},
        {u"dbpvtClasse"_s, u"CLASSE"_s, u"PRO-Classe"_s, u""_s},
        {u"dbpvtCodAux"_s, u"COD_AUX"_s, u"PRO-Código Auxiliar"_s, u""_s},
        {u"dbpvtCodProd"_s, u"COD_PROD"_s, u"PRO-Código"_s, u""_s},
        {u"dbpvtCodBarras"_s, u"PROCODBAR"_s, u"PRO-Código de Barras"_s, u""_s},
        {u"dbpvtFabricante"_s, u"FABRICANTE"_s, u"PRO-Fabricante"_s, u""_s},
        {u"dbpvtFatorUnid"_s, u"FATORUN"_s, u"PRO-Unid Fator Conv"_s, u""_s},
        {u"dbpvtPEUnid"_s, u"PE_UNID"_s, u"PRO-Unid PE"_s, u""_s},
        {u"dbpvtProduto"_s, u"PRODUTO"_s, u"PRO-Produto"_s, u""_s},
        {u"dbpvtUnidade"_s, u"UNID"_s, u"PRO-Unidade"_s, u""_s},
        {u"dbpvtAjudante"_s, u"AJUDANTE"_s, u"ROM-Ajudante"_s, u""_s},
        {u"dbpvtCapacVeiculo"_s, u"CAPACIDADE_VEICULO"_s, u"ROM-Capacidade Veic(KG)"_s, u"#,##0.000"_s},
        {u"dbpvtConferente"_s, u"CONFERENTE"_s, u"ROM-Conferente"_s, u""_s},
        {u"dbpvtData"_s, u"DATA"_s, u"ROM-Data"_s, u""_s},
        {u"dbpvtDtHrAlt"_s, u"DT_ALTERACAO"_s, u"ROM-Data Hr Alt"_s, u""_s},
        {u"dbpvtDtHrAverb"_s, u"DT_HR_AVERBACAO"_s, u"ROM-Data Hr Averbação"_s, u""_s},
        {u"dbpvtDtHrChg"_s, u"DATHORCHG"_s, u"ROM-Data Hr Chegada"_s, u""_s},
        {u"dbpvtDtHrSai"_s, u"DATHORSAI"_s, u"ROM-Data Hr Saída"_s, u""_s},
        {u"dbpvtItinerario"_s, u"ITINERARIO"_s, u"ROM-Itinerário"_s, u""_s},
        {u"dbpvtKmIni"_s, u"KMINI"_s, u"ROM-KM Inicial"_s, u""_s},
        {u"dbpvtKmFim"_s, u"KMFIM"_s, u"ROM-KM Fim"_s, u""_s},
        {u"dbpvtKMPerc"_s, u"KM_PERCORRIDO"_s, u"ROM-KM Percorrido"_s, u""_s},
        {u"dbpvtMesAno"_s, u"MES_ANO"_s, u"ROM-Mês/Ano"_s, u""_s},
        {u"dbpvtObsSai"_s, u"ObsSai"_s, u"ROM-Obs Saída"_s, u""_s},
        {u"dbpvtPercOcupacaoBruto"_s, u"PERC_OCUPACAO_BRUTO"_s, u"ROM-Perc.Ocupação Bruto"_s, u""_s},
        {u"dbpvtPercOcupacaoLiquido"_s, u"PERC_OCUPACAO_LIQ"_s, u"ROM-Perc.Ocupação Líquido"_s, u""_s},
        {u"dbpvtPesoBruto"_s, u"PesBru"_s, u"ROM-Peso Bruto"_s, u"#,##0.000"_s},
        {u"dbpvtPesoLiq"_s, u"PesLiq"_s, u"ROM-Peso Líquido"_s, u"#,##0.000"_s},
        {u"dbpvtPlaca"_s, u"PLACA"_s, u"ROM-Placa"_s, u""_s},
        {u"dbpvtQtdEnt"_s, u"QTD_ENTREGA"_s, u"ROM-Qtd Entregas"_s, u""_s},
        {u"dbpvtRomId"_s, u"ROMID"_s, u"ROM-Romaneio"_s, u""_s},
        {u"dbpvtSituacaoRom"_s, u"SITUACAO_ROMANEIO"_s, u"ROM-Situação Romaneio"_s, u""_s},
        {u"dbpvtUsuAlt"_s, u"USUARIO_ALTERACAO"_s, u"ROM-Usuário Alteração"_s, u""_s},
        {u"dbpvtUsuAverb"_s, u"USUARIO_AVERBACAO"_s, u"ROM-Usuário Averbação"_s, u""_s},
        {u"dbpvtVeiculo"_s, u"VEICULO"_s, u"ROM-Veículo"_s, u""_s},
        {u"dbpvtUsuCad"_s, u"USUARIO_CADASTRO"_s, u"ROM-Usuário Cadastro"_s, u""_s},
    };
    QList<report::PivotField> out;
    for (const Campo &c : campos) {
        report::PivotField f;
        f.id = c.id;
        f.column = c.coluna;
        f.caption = c.titulo;
        f.mask = c.mascara;
        f.areaIndex = int(out.size());
        out.append(f);
    }
    return out;
}

std::optional<QString> RecusaPeriodoAnaliseLogistica(const QDate &inicio, const QDate &fim)
{
    if (inicio.isValid() && fim.isValid() && inicio > fim)
        return u"Data inicial não pode ser maior que a data final!"_s;
    return std::nullopt;
}

void registerAnaliseLogisticaDadosRoutines()
{
    db::registerRoutine({u"PRC_ERP_ANALISE_LOGISTICA"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PCOD_DIV"_s, QMetaType::Int},
                          {u"@PDT_INI"_s, QMetaType::QDate},
                          {u"@PDT_FIM"_s, QMetaType::QDate},
                          {u"@PROM_ABERTO"_s, QMetaType::QString},
                          {u"@PROM_ANDAMENTO"_s, QMetaType::QString},
                          {u"@PROM_FECHADO"_s, QMetaType::QString},
                          {u"@PPED_BXLOTE"_s, QMetaType::QString}},
                         consultaAnalise});
}

db::RowSet ConsultaAnaliseLogistica(db::Database &db, int company,
                                    const FiltroAnaliseLogistica &filtro)
{
    auto quando = [](bool quer, const QString &codigo) {
        return quer ? QVariant(codigo) : QVariant(QMetaType(QMetaType::QString));
    };
    const db::RoutineResult r =
        db::callRoutine(db, u"PRC_ERP_ANALISE_LOGISTICA"_s,
                        {{u"@PCOD_EMP"_s, company},
                         {u"@PCOD_DIV"_s, filtro.filial},
                         {u"@PDT_INI"_s, filtro.inicio},
                         {u"@PDT_FIM"_s, filtro.fim},
                         {u"@PROM_ABERTO"_s, quando(filtro.aberto, u"0"_s)},
                         {u"@PROM_ANDAMENTO"_s, quando(filtro.andamento, u"1"_s)},
                         {u"@PROM_FECHADO"_s, quando(filtro.fechado, u"2"_s)},
                         {u"@PPED_BXLOTE"_s, quando(filtro.bxLote, u"3"_s)}});
    return r.resultSets.isEmpty() ? db::RowSet() : r.resultSets.first();
}

} // namespace tarvo::logistics
