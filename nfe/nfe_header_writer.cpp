#include "nfe/nfe_header_writer.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/tdm_nfe.h"

#include <QSqlQuery>

#include <optional>

namespace tarvo::nfe {

namespace {

const QString kNomeHomologacao =
    QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");

QString zonado(ContextoGeracaoNFe &c, const QString &column)
{
    return DataHoraFusoNFe(c.linha.dataHora(column), c.linha.texto(QStringLiteral("UF_EMIT")));
}

// An address without its district still names one.
QString bairro(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("NAO INFORMADO") : text;
}

void referencia(TextoNFe &t, const QString &chave)
{
    t.abre("NFref").elemento("refNFe", chave).fecha("NFref");
}

// From this date on the delivery place carries its extra fields; a branch without the date
// has not adopted them.
bool vigenteNT2018005(ContextoGeracaoNFe &c)
{
    return c.apartirDe(QStringLiteral("DATA_NT_2018_005"), false);
}

// Returned-invoice key references, or export references; true when any was written.
bool AbreNFeReferenciadaExportacao(ContextoGeracaoNFe &c, db::RowSet &rows)
{
    try {
        rows = PRC_NFE_CONS_CHAVE_REF_EXPORTACAO(
            c.dm.adoconn(), c.empresa,
            static_cast<int>(c.linha.inteiro(QStringLiteral("COD_DIV"))),
            static_cast<int>(c.linha.inteiro(QStringLiteral("COD_LANC"))));
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao consultar notas fiscais referenciadas em NFe de "
                                       "Exportação!\nMsg.Original: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return false;
    }
    return !rows.isEmpty();
}

QString contingencia(ContextoGeracaoNFe &c)
{
    TextoNFe t;
    const QString operacao = c.status(QStringLiteral("TIPO_OPERACAO"));
    if (operacao == QLatin1String("3")) {
        const int filial = c.parametro(QStringLiteral("NFE_COD_DIV")).toInt();
        t.elemento("dhCont", c.valores.DataHoraContingenciaNFe.trimmed())
            .elemento("xJust", JustificativaContingenciaSVC(c, filial));
    } else if (operacao == QLatin1String("2")) {
        const QString justificativa = c.valores.JustificativaContingenciaNFe.trimmed();
        if (justificativa.isEmpty())
            return QString();
        const QString texto = c.valores.DataHoraContingenciaNFe.trimmed();
        const QDateTime quando =
            QDateTime::fromString(texto.left(19), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!quando.isValid())
            throw Error(QStringLiteral("Data e hora de entrada em contingência inválida: \"") +
                        texto + QStringLiteral("\"."));
        t.elemento("dhCont", DataHoraFusoNFe(quando, c.linha.texto(QStringLiteral("UF_EMIT"))))
            .elemento("xJust", RetiraAcentosNFe(c.dm, justificativa));
    }
    return t.texto();
}

} // namespace

QString MontaInicioNFe()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"
                          "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
}

QString MontaInfNFe(ContextoGeracaoNFe &c)
{
    return QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe") +
           EscapaAtributoNFe(c.linha.texto(QStringLiteral("NFE_CHAVEACESSO"))) +
           QStringLiteral("\">");
}

void AbreCupomFiscalReferenciado(ContextoGeracaoNFe &c, int filial, int codLanc)
{
    c.cupons = {};
    if (std::optional<db::RowSet> lidos = c.lidaNaPagina(LeituraNotas::Cupons, codLanc)) {
        c.cupons = std::move(*lidos);
        return;
    }
    try {
        c.cupons = PRC_NFE_CONS_CUPOM_FISCAL_REF(c.dm.adoconn(), c.empresa, filial, codLanc);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar cupom fiscal referenciado!\n"
                                       "Msg.Original: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
    }
}

void AbreDevolucoes(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    if (std::optional<db::RowSet> lidas =
            c.lidaNaPagina(LeituraNotas::Devolucoes, l.inteiro(QStringLiteral("COD_LANC")))) {
        c.devolucoes = std::move(*lidas);
        return;
    }
    c.devolucoes = SP_ERP_CONS_DEVOLUCAO(
        c.dm.adoconn(), {.PCOD_EMP = c.empresa,
                         .PCOD_DIV = static_cast<int>(l.inteiro(QStringLiteral("COD_DIV"))),
                         .PCOD_LANC = static_cast<int>(l.inteiro(QStringLiteral("COD_LANC"))),
                         .PNF = static_cast<int>(l.inteiro(QStringLiteral("nNF"))),
                         .PSERIE = l.texto(QStringLiteral("SERIE"))});
}

QString JustificativaContingenciaSVC(ContextoGeracaoNFe &c, int filial)
{
    const QVariant v = c.dm.adoconn().scalar(
        QStringLiteral("SELECT JUSTIFICATIVA_SCAN FROM NF_CFG_P WHERE COD_EMP = ? AND "
                       "COD_DIV = ?"),
        {c.empresa, filial});
    return RetiraAcentosNFe(c.dm, v.toString());
}

QString MontaNFRefCFe(ContextoGeracaoNFe &c, const QString &filial, const QString &codLanc)
{
    const qint64 lanc = codLanc.toLongLong();
    std::optional<db::RowSet> chaves = c.lidaNaPagina(LeituraNotas::ReferenciasCFe, lanc);
    if (!chaves)
        chaves = LeNotasPorChave(c.dm.adoconn(), LeituraNotas::ReferenciasCFe, c.empresa,
                                 filial.toInt(), {lanc})
                     .value(lanc);
    TextoNFe t;
    for (qsizetype i = 0; i < chaves->size(); ++i)
        referencia(t, chaves->value(i, QStringLiteral("CHV_CFE")).toString());
    return t.texto();
}

namespace {

// In homologation the recipient is replaced by the authority's test recipient unless the
// installation asks to send the real one.
bool destinatarioSubstituido(const ContextoGeracaoNFe &c)
{
    return c.status(QStringLiteral("AMBIENTE")) != QLatin1String("1") &&
           c.status(QStringLiteral("ENVIA_DADOS_ORIG_DEST")) != QLatin1String("S");
}

} // namespace

void ValidaConsumidorFinalNFe(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    // A sale abroad has no state registration to speak of; the rule leaves it alone.
    if (destinatarioSubstituido(c) || l.inteiro(QStringLiteral("IDDEST")) == 3 ||
        l.texto(QStringLiteral("IND_FINAL")) != QLatin1String("0") ||
        l.texto(QStringLiteral("INDIEDEST")) != QLatin1String("9"))
        return;
    QSqlQuery q = c.dm.adoconn().exec(
        QStringLiteral("SELECT L.COD_TRAT_FISC, T.DESCRICAO FROM NF_LANC L"
                       " LEFT JOIN NF_TRAT_FISC T ON T.COD_EMP = L.COD_EMP"
                       " AND T.COD_TRAT_FISC = L.COD_TRAT_FISC WHERE ") +
            invoicing::CondicaoNotaPorChave(c.dm.adoconn(), QStringLiteral("L")),
        {c.empresa, l.inteiro(QStringLiteral("COD_DIV")), l.inteiro(QStringLiteral("COD_LANC"))});
    QString tratamento;
    if (q.next() && !q.value(0).isNull())
        tratamento = QStringLiteral("O tratamento fiscal %1 - %2 está com")
                         .arg(q.value(0).toString(), q.value(1).toString().trimmed());
    else
        tratamento = QStringLiteral("A nota fiscal, sem tratamento fiscal, está com");
    throw Error(
        QStringLiteral("NF %1 não pode ser gerada: o destinatário não é contribuinte do ICMS"
                       " (indIEDest 9) e a operação não é com consumidor final (indFinal 0),"
                       " o que a SEFAZ rejeita (rejeição 696). %2 \"Operação com consumidor"
                       " final\" em \"0 - Normal\": altere para \"1 - Consumidor Final\""
                       " ou \"2 - CNPJ Normal / CPF Consumidor Final\", ou informe a inscrição"
                       " estadual do cliente.")
            .arg(l.texto(QStringLiteral("nNF")), tratamento));
}

void ValidaDirecaoCfopNFe(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    const QString nf = l.texto(QStringLiteral("nNF"));
    const QString tpNF = l.texto(QStringLiteral("NFE_TIPO_ENTSAI"));
    const QString idDest = l.texto(QStringLiteral("IDDEST"));
    const QString uf = l.texto(QStringLiteral("UF_DEST"));
    // An entry's CFOP starts with 1, 2 or 3 and an exit's with 5, 6 or 7; the state scope is
    // the digit within its triple: 1 inside the state, 2 another state, 3 abroad.
    const auto confere = [&](const QString &campo, const QString &cfop) {
        // An unreadable CFOP is the pre-validation's to name.
        if (cfop.isEmpty())
            return;
        const int digito = cfop.at(0).digitValue();
        const bool entrada = digito >= 1 && digito <= 3;
        const bool saida = digito >= 5 && digito <= 7;
        if ((tpNF == QLatin1String("0") && !entrada) || (tpNF == QLatin1String("1") && !saida))
            throw Error(QStringLiteral("NF %1 não pode ser gerada: o %2 %3 não corresponde ao"
                                       " tipo da operação (tpNF %4, %5); o CFOP de uma entrada"
                                       " começa por 1, 2 ou 3 e o de uma saída por 5, 6 ou 7.")
                            .arg(nf, campo, cfop, tpNF,
                                 tpNF == QLatin1String("0") ? QStringLiteral("entrada")
                                                            : QStringLiteral("saída")));
        const int escopo = entrada ? digito : digito - 4;
        if (QString::number(escopo) != idDest)
            throw Error(QStringLiteral("NF %1 não pode ser gerada: o %2 %3 não corresponde ao"
                                       " destino da operação (idDest %4, destinatário com UF %5);"
                                       " o CFOP de operação interna começa por 1 ou 5, o de"
                                       " interestadual por 2 ou 6 e o de exterior por 3 ou 7.")
                            .arg(nf, campo, cfop, idDest, uf));
    };
    confere(QStringLiteral("CFOP da nota fiscal"), l.texto(QStringLiteral("CFOP_MESTRE")));
}

QString MontaIde(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    AbreDevolucoes(c);
    TextoNFe t;
    t.abre("ide")
        .elemento("cUF", l.texto(QStringLiteral("COD_EST_IBGE_IDE")))
        .elemento("cNF", l.texto(QStringLiteral("cNF")))
        .elemento("natOp", l.texto(QStringLiteral("DESCRICAO_CFOP")))
        .bruto(QStringLiteral("<mod>55</mod>"))
        .elemento("serie", l.texto(QStringLiteral("SERIE")))
        .elemento("nNF", l.texto(QStringLiteral("nNF")))
        .elemento("dhEmi", zonado(c, QStringLiteral("DT_HR_EMISSAO")));
    if (c.parametro(QStringLiteral("DESTACA_DT_SAIDA")) == QLatin1String("S"))
        t.elemento("dhSaiEnt", zonado(c, QStringLiteral("DT_HR_SAIDA")));
    t.elemento("tpNF", l.texto(QStringLiteral("NFE_TIPO_ENTSAI")))
        .elemento("idDest", l.texto(QStringLiteral("IDDEST")))
        .elemento("cMunFG", l.texto(QStringLiteral("COD_CID_IBGE_IDE")))
        .elemento("tpImp", l.texto(QStringLiteral("NFE_TIPOIMPRESSAODANFE")));
    const int tipo = c.valores.TipoEmissaoNFe;
    t.elemento("tpEmis", tipo == 6 || tipo == 7 ? QString::number(tipo)
                                                : l.texto(QStringLiteral("NFE_TIPOEMISSAO")));
    t.elemento("cDV", l.texto(QStringLiteral("NFE_DIV")))
        .elemento("tpAmb", l.texto(QStringLiteral("NFE_TIPOAMBIENTE")));

    const QString complementada = l.texto(QStringLiteral("NFE_CHAVEACESSO_NFCOMP"));
    if (!complementada.isEmpty())
        t.bruto(QStringLiteral("<finNFe>2</finNFe>"));
    else if (!c.devolucoes.isEmpty())
        t.bruto(QStringLiteral("<finNFe>4</finNFe>"));
    else
        t.elemento("finNFe", l.texto(QStringLiteral("NFE_FINALIDADE_EMISSAO")));

    // The test recipient is no contributor (indIEDest 9), and the authority takes such a
    // recipient only as a final consumer.
    t.elemento("indFinal", destinatarioSubstituido(c) ? QStringLiteral("1")
                                                      : l.texto(QStringLiteral("IND_FINAL")))
        .elemento("indPres", l.texto(QStringLiteral("IND_PRES")))
        .bruto(QStringLiteral("<procEmi>0</procEmi>"))
        .elemento("verProc", c.verProc)
        .bruto(contingencia(c));

    if (!complementada.isEmpty()) {
        referencia(t, complementada);
    } else if (!c.devolucoes.isEmpty() &&
               c.devolucoes.value(0, QStringLiteral("DEVOL")).toString().trimmed().size() == 44) {
        for (qsizetype i = 0; i < c.devolucoes.size(); ++i)
            referencia(t, c.devolucoes.value(i, QStringLiteral("DEVOL")).toString());
    } else if (l.texto(QStringLiteral("NFE_TIPO_ENTSAI")) == QLatin1String("1") &&
               l.texto(QStringLiteral("IDDEST")) == QLatin1String("3")) {
        db::RowSet exportadas;
        if (AbreNFeReferenciadaExportacao(c, exportadas))
            for (qsizetype i = 0; i < exportadas.size(); ++i)
                referencia(t, exportadas.value(i, QStringLiteral("CHAVE_ACESSO_NFE")).toString());
    }

    if (c.cupons.isEmpty()) {
        t.bruto(MontaNFRefCFe(c, l.texto(QStringLiteral("COD_DIV")),
                              l.texto(QStringLiteral("COD_LANC"))));
    } else {
        for (qsizetype i = 0; i < c.cupons.size(); ++i)
            t.abre("NFref")
                .abre("refECF")
                .elemento("mod", c.cupons.value(i, QStringLiteral("MODELO")).toString())
                .elemento("nECF", c.cupons.value(i, QStringLiteral("COD_ECF")).toString())
                .elemento("nCOO", c.cupons.value(i, QStringLiteral("NUM_CUPOM")).toString())
                .fecha("refECF")
                .fecha("NFref");
    }
    return t.fecha("ide").texto();
}

QString MontaEmit(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    TextoNFe t;
    t.abre("emit");
    const QString documento = l.texto(QStringLiteral("CNPJ_EMIT"));
    t.elemento(documento.size() == 11 ? "CPF" : "CNPJ", documento)
        .elemento("xNome", l.texto(QStringLiteral("RAZAO_SOCIAL_EMIT")))
        .elementoSePreenchido("xFant", l.texto(QStringLiteral("NOME_EMIT")))
        .abre("enderEmit")
        .elemento("xLgr", l.texto(QStringLiteral("ENDERECO_EMIT")))
        .elemento("nro", l.texto(QStringLiteral("NUMERO_EMIT")))
        .elementoSePreenchido("xCpl", l.texto(QStringLiteral("COMPL_EMIT")));
    t.elemento("xBairro", bairro(l.texto(QStringLiteral("BAIRRO_EMIT"))))
        .elemento("cMun", l.texto(QStringLiteral("COD_IBGE_EMIT")))
        .elemento("xMun", l.texto(QStringLiteral("CIDADE_EMIT")))
        .elemento("UF", l.texto(QStringLiteral("UF_EMIT")))
        .elemento("CEP", l.texto(QStringLiteral("CEP_EMIT")))
        .bruto(QStringLiteral("<cPais>1058</cPais><xPais>Brasil</xPais>"))
        .elementoSePreenchido("fone", l.texto(QStringLiteral("TELEFONE_EMIT")))
        .fecha("enderEmit")
        .elemento("IE", l.texto(QStringLiteral("IE_EMIT")))
        .elementoSePreenchido("IEST", l.texto(QStringLiteral("IE_ST_EMIT")))
        .elemento("CRT", l.texto(QStringLiteral("CRT")));
    return t.fecha("emit").texto();
}

QString MontaDest(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    const bool producao = c.status(QStringLiteral("AMBIENTE")) == QLatin1String("1");
    const bool substitutos = destinatarioSubstituido(c);
    const QString uf = l.texto(QStringLiteral("UF_DEST"));
    const bool exterior = uf == QLatin1String("EX");
    TextoNFe t;
    t.abre("dest");
    if (substitutos) {
        if (!exterior)
            t.bruto(QStringLiteral("<CNPJ>99999999000191</CNPJ>"));
        else
            t.elemento("idEstrangeiro", l.texto(QStringLiteral("ID_ESTRANGEIRO")));
        t.elemento("xNome", kNomeHomologacao);
    } else {
        const QString documento = l.texto(QStringLiteral("CNPJ_DEST"));
        if (documento.size() == 11)
            t.elemento("CPF", documento);
        else if (!documento.isEmpty() && !exterior)
            t.elemento("CNPJ", documento);
        if (exterior)
            t.elemento("idEstrangeiro", l.texto(QStringLiteral("ID_ESTRANGEIRO")));
        t.elemento("xNome",
                   producao ? l.texto(QStringLiteral("RAZAO_SOCIAL_DEST")) : kNomeHomologacao);
    }
    t.abre("enderDest")
        .elemento("xLgr", l.texto(QStringLiteral("ENDERECO_DEST")))
        .elemento("nro", l.texto(QStringLiteral("NUMERO_DEST")))
        .elementoSePreenchido("xCpl", l.texto(QStringLiteral("COMPL_DEST")));
    t.elemento("xBairro", bairro(l.texto(QStringLiteral("BAIRRO_DEST"))))
        .elemento("cMun", l.texto(QStringLiteral("COD_IBGE_DEST")));
    const bool importacao = l.texto(QStringLiteral("CFOP_MESTRE")).startsWith(QLatin1Char('3')) &&
                            l.texto(QStringLiteral("HAB_IMPORTACAO")) == QLatin1String("S");
    t.elemento("xMun",
               importacao ? QStringLiteral("EXTERIOR") : l.texto(QStringLiteral("CIDADE_DEST")))
        .elemento("UF", uf)
        .elementoSePreenchido("CEP", l.texto(QStringLiteral("CEP_DEST")))
        .elementoSePreenchido("cPais", l.texto(QStringLiteral("COD_IBGE_PAIS_DEST")))
        .elementoSePreenchido("xPais", l.texto(QStringLiteral("NOME_PAIS_DEST")))
        .elementoSePreenchido("fone", l.texto(QStringLiteral("TELEFONE_DEST")))
        .fecha("enderDest");
    if (substitutos) {
        t.bruto(QStringLiteral("<indIEDest>9</indIEDest>"));
    } else {
        const QString indicador = l.textoBruto(QStringLiteral("INDIEDEST"));
        t.abre("indIEDest").bruto(EscapaTextoNFe(indicador)).fecha("indIEDest");
        if (indicador.trimmed() == QLatin1String("1") && !exterior)
            t.elemento("IE", l.texto(QStringLiteral("IE_DEST")));
    }
    if (l.inteiro(QStringLiteral("INSCRICAO_SUFRAMA")) > 0)
        t.elemento("ISUF", l.texto(QStringLiteral("INSCRICAO_SUFRAMA")));
    t.elementoSePreenchido("email", l.texto(QStringLiteral("EMAIL_DEST")));
    return t.fecha("dest").texto();
}

QString MontaEntrega(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    const QString cnpj = l.texto(QStringLiteral("CNPJ_ENT"));
    if (cnpj.size() != 14)
        return QString();
    const bool nt = vigenteNT2018005(c);
    TextoNFe t;
    t.abre("entrega").elemento("CNPJ", cnpj);
    if (nt)
        t.elemento("xNome", l.texto(QStringLiteral("RAZAO_SOCIAL_ENT")));
    t.elemento("xLgr", l.texto(QStringLiteral("ENDERECO_ENT")))
        .elemento("nro", l.texto(QStringLiteral("NUMERO_ENT")))
        .elementoSePreenchido("xCpl", l.texto(QStringLiteral("COMPL_ENT")));
    t.elemento("xBairro", bairro(l.texto(QStringLiteral("BAIRRO_ENT"))))
        .elemento("cMun", l.texto(QStringLiteral("COD_IBGE_ENT")))
        .elemento("xMun", l.texto(QStringLiteral("CIDADE_ENT")))
        .elemento("UF", l.texto(QStringLiteral("UF_ENT")));
    if (nt) {
        t.elemento("CEP", l.texto(QStringLiteral("CEP_ENT")))
            .elemento("cPais", l.texto(QStringLiteral("COD_PAIS_ENT")))
            .elemento("xPais", l.texto(QStringLiteral("NOME_PAIS_ENT")))
            .elementoSePreenchido("fone", l.texto(QStringLiteral("FONE_ENT")))
            .elementoSePreenchido("email", l.texto(QStringLiteral("EMAIL_ENT")));
        const QString ie = l.texto(QStringLiteral("IE_ENT"));
        if (ie != QLatin1String("ISENTO"))
            t.elemento("IE", ie);
    }
    return t.fecha("entrega").texto();
}

QString MontaAutXML(ContextoGeracaoNFe &c)
{
    db::Dataset &a = c.dm.adodtsAutorizacao;
    TextoNFe t;
    if (!a.Active())
        return QString();
    for (a.First(); !a.Eof(); a.Next()) {
        const QString documento = a.FieldByName(QStringLiteral("DOC")).AsString().trimmed();
        t.abre("autXML");
        if (documento.size() == 11)
            t.elemento("CPF", documento);
        else if (documento.size() == 14)
            t.elemento("CNPJ", documento);
        t.fecha("autXML");
    }
    return t.texto();
}

QString MontaExporta(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    if (l.texto(QStringLiteral("NFE_TIPO_ENTSAI")) != QLatin1String("1") ||
        l.texto(QStringLiteral("IDDEST")) != QLatin1String("3"))
        return QString();
    TextoNFe t;
    t.abre("exporta")
        .elemento("UFSaidaPais", l.texto(QStringLiteral("UF_SAIDA_PAIS")))
        .elemento("xLocExporta", l.texto(QStringLiteral("LOCAL_EXPORTACAO")))
        .elementoSePreenchido("xLocDespacho", l.texto(QStringLiteral("LOCAL_DESPACHO")));
    return t.fecha("exporta").texto();
}

QString MontaInfRespTec(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    TextoNFe t;
    t.abre("infRespTec")
        .elemento("CNPJ", l.texto(QStringLiteral("CNPJ_RESP_TEC")))
        .elemento("xContato", l.texto(QStringLiteral("CONTATO_RESP_TEC")))
        .elemento("email", l.texto(QStringLiteral("EMAIL_RESP_TEC")))
        .elemento("fone", l.texto(QStringLiteral("FONE_RESP_TEC")));
    return t.fecha("infRespTec").texto();
}

} // namespace tarvo::nfe
