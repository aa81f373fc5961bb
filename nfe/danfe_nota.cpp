#include "nfe/danfe_nota.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/dataset.h"
#include "nfe/danfe_routines.h"
#include "nfe/danfe_fontes.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/tdm_nfe.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace tarvo::nfe {

namespace {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString parametro(TdmNFe &dm, const char *coluna)
{
    db::Dataset &p = dm.adodts_NFEParametros;
    if (!p.Active() || p.IsEmpty())
        return QString();
    const db::Field *f = p.FindField(QString::fromLatin1(coluna));
    return f ? f->AsString().trimmed() : QString();
}

bool ligado(TdmNFe &dm, const char *coluna)
{
    return parametro(dm, coluna).toUpper() == QLatin1String("S");
}

QString texto(const report::Row &r, const char *coluna)
{
    return r.value(QString::fromLatin1(coluna)).toString().trimmed();
}

std::vector<report::Row> linhasDanfe(TdmNFe &dm, const NotaDanfe &nota)
{
    const db::RowSet set = SP_NFE_CONSNFPARADANFE(
        dm.adoconn(), {.PCOD_EMP = nota.empresa,
                       .PCOD_DIV = nota.filial,
                       .PCOD_LANC = nota.codLanc,
                       .PLEI_TRANSP = parametro(dm, "LEI_TRANSPARENCIA"),
                       .PTIPO_EXIB = parametro(dm, "TIPO_CALC_TRIB_LEI_TRANSP").toInt(),
                       .PVALOR_TRIB = parametro(dm, "VALOR_TRIB_LEI_TRANSP").toInt()});
    std::vector<report::Row> linhas;
    linhas.reserve(set.rows.size());
    for (const QVariantList &row : set.rows) {
        report::Row r;
        for (qsizetype c = 0; c < set.columns.size(); ++c)
            r.insert(set.columns[c], row.value(c));
        // The designs name a few columns in lower case, as the document's own tags.
        for (const char *tag : {"nNF", "nVOL", "uCOM", "qCOM", "vUNCOM"})
            r.insert(QString::fromLatin1(tag), r.value(QString::fromLatin1(tag).toUpper()));
        linhas.push_back(std::move(r));
    }
    return linhas;
}

// TIPO_IMP_DANFE as text: "1" to "9", any other value the portrait design.
int tipoDanfe(TdmNFe &dm)
{
    bool ok = false;
    const int tipo = parametro(dm, "TIPO_IMP_DANFE").toInt(&ok);
    return ok && desenhoDanfeExiste(tipo) ? tipo : 1;
}

QString endereco(const report::Row &r, const char *rua, const char *numero)
{
    return texto(r, rua) + lit(", ") + texto(r, numero);
}

// The design's boxes per item (design 6) through the window's own procedure.
std::function<int(const report::Row &)> volumeDoItem(TdmNFe &dm, const NotaDanfe &nota)
{
    db::Database *base = &dm.adoconn();
    return [base, nota](const report::Row &item) {
        const db::RowSet set = SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6(
            *base, {.PCOD_EMP = nota.empresa,
                    .PCOD_DIV = nota.filial,
                    .PNF = nota.nf,
                    .PSERIE = nota.serie.trimmed(),
                    .PCOD_PROD = item.value(lit("COD_PROD")).toInt()});
        return set.rows.isEmpty() ? 0 : set.value(0, lit("VOLUME")).toInt();
    };
}

} // namespace

QString EnderecoPortalNFe()
{
    return QStringLiteral("www.nfe.fazenda.gov.br");
}

QString nomeArquivoDanfe(int nf, const QString &serie)
{
    QString s = serie;
    s.remove(QLatin1Char(' '));
    return QStringLiteral("DANFE_%1_%2.PDF").arg(nf).arg(s);
}

std::optional<DanfeMontado> montaDanfe(TdmNFe &dm, const NotaDanfe &nota,
                                       const PerguntaSemLogotipo &semLogotipo)
{
    DanfeMontado m;
    m.linhas = linhasDanfe(dm, nota);
    if (m.linhas.empty())
        throw Error(lit("Dados da NF %1 não encontrados para a impressão do DANFE.").arg(nota.nf));
    m.tipo = tipoDanfe(dm);
    const report::Row &n = m.linhas.front();
    DanfePreparo &p = m.preparo;

    p.nomeDocumento = lit("DANFE") + QString::number(nota.nf);
    const QString logo = parametro(dm, "PATH_LOGOTIPO");
    // Only a logo that is set and cannot be read is asked about.
    if (!logo.isEmpty()) {
        p.logo = QImage(logo);
        if (p.logo.isNull() && !(semLogotipo && semLogotipo()))
            return std::nullopt;
    }
    p.nomeEmitente = texto(n, "RAZAO_SOCIAL_EMIT");
    p.enderecoEmitente = endereco(n, "ENDERECO_EMIT", "NUMERO_EMIT");
    p.nomeDestinatario = texto(n, "RAZAO_SOCIAL_DEST");
    p.enderecoDestinatario = endereco(n, "ENDERECO_DEST", "NUMERO_DEST");
    if (!texto(n, "COMPL_DEST").isEmpty())
        p.enderecoDestinatario += lit(" - ") + texto(n, "COMPL_DEST");

    const QString canhoto = parametro(dm, "TIPO_EXIB_CLI_CANHOTO").toInt() != 0
                                ? texto(n, "RAZAO_SOCIAL_DEST")
                                : texto(n, "COD_CLI") + lit(" - ") + texto(n, "NOME_FANTASIA_DEST");
    p.canhotoLinha = lit("CLIENTE: ") + canhoto + lit(" |  VALOR: ") +
                     formatFloat(lit("#,##0.00"), n.value(lit("VR_NF")).toDouble());
    p.canhotoCabecalho =
        lit("RECEBEMOS DE ") + texto(n, "RAZAO_SOCIAL_EMIT") +
        (m.tipo == 2 ? lit(" OS PRODUTOS CONSTANTES DA NOTA FISCAL INDICADA AO LADO")
                     : lit(" OS PRODUTOS CONSTANTES DA NOTA FISCAL INDICADA ABAIXO"));
    p.fonteObservacao.bold = ligado(dm, "NEGRITO_OBS");
    if (parametro(dm, "TAM_OBS").toInt() > 0)
        p.fonteObservacao.pointSize = parametro(dm, "TAM_OBS").toInt();
    p.ocultaEmitente = parametro(dm, "HAB_INFO_FIL_IMPRESSAO").toUpper() == QLatin1String("N");

    // Contingency without protocol: the contingency data replace the protocol block.
    p.contingencia = texto(n, "NFE_TIPOEMISSAO") == QLatin1String("2") &&
                     texto(n, "NFE_PROTOCOLO_NFE").isEmpty();
    p.legendaContingencia = p.contingencia;
    if (p.contingencia)
        p.tituloProtocolo = lit("DADOS DA NF-e");

    p.quebraLinhaProduto = ligado(dm, "DANFE_QUEBRA_LINHA_PRODUTO");
    p.habPadraoEncaix = ligado(dm, "HAB_PADRAO_ENCAIX_DANFE");
    p.impVolPedVenda = ligado(dm, "IMP_VOL_PED_VENDA_DANFE");
    p.negritoDescricao = ligado(dm, "NEGRITO_DESCRICAO");
    p.negritoQtd = ligado(dm, "NEGRITO_QTD");
    p.negritoVlrUnit = ligado(dm, "NEGRITO_VLR_UNIT");
    p.destacaDtSaida = ligado(dm, "DESTACA_DT_SAIDA");
    p.destacaPlaca = ligado(dm, "DESTACA_PLACA_VEICULO");

    m.fontes = fontesDanfe(dm.adoconn(), nota.empresa);
    m.fontes.volumeDoItem = volumeDoItem(dm, nota);
    return m;
}

QString geraPdfDanfeNota(TdmNFe &dm, const NotaDanfe &nota, const QString &pasta,
                         const PerguntaSemLogotipo &semLogotipo)
{
    CarregaParametrosNFe(dm, nota.filial);
    const std::optional<DanfeMontado> m = montaDanfe(dm, nota, semLogotipo);
    if (!m)
        return QString();
    if (!QDir().mkpath(pasta))
        throw Error(lit("Não foi possível criar a pasta ") + QDir::toNativeSeparators(pasta));
    const QString caminho = QDir(pasta).filePath(nomeArquivoDanfe(nota.nf, nota.serie));
    geraPdfDanfe(m->tipo, m->linhas, m->preparo, caminho, m->fontes);
    return caminho;
}

} // namespace tarvo::nfe
