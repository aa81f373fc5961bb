/*
 * Builds an XML pack in memory and writes it to disk when it is closed. AbreArquivoXml resets the
 * text and the log, escreveSecao adds one finished section at a time, and FechaArquivoXml ends the
 * document and stores it. The free functions turn database rows into section text by a SecaoXml
 * layout, and their result is what a section callback can return.
 */
#include "salesforce/distribution/pacote_xml.h"

#include "framework/core/errors.h"
#include "framework/records/delimited_record.h"
#include "salesforce/distribution/escritor_xml_texto.h"
#include "salesforce/shared/rotinas_pda.h"

#include <QFile>

#include <exception>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

QString NomeArquivoPacoteXml(const QString &tipoDistribuicao)
{
    // The comparison is exact, so a kind in other capitals or with spaces falls through to the
    // general name.
    if (tipoDistribuicao == u"Win-Total" || tipoDistribuicao == u"PDA-Todos+Win-Total")
        return u"XMLPACKTOTAL.xml"_s;
    if (tipoDistribuicao == u"Win-Parcial" || tipoDistribuicao == u"PDA-Todos+Win-Parcial")
        return u"XMLPACKPARC.xml"_s;
    return u"XMLPACK.xml"_s;
}

namespace {

QString valorElemento(const ColunaXml &coluna, const QVariant &valor)
{
    switch (coluna.ajuste) {
    case AjusteColunaXml::SemAcentos:
        return RetiraAcentosPda(FormataValorCampo(valor, coluna.tipo));
    case AjusteColunaXml::DezPrimeiros: {
        // The cut is made on the column's text before formatting: "2024-03-15 08:30:00" is
        // formatted from "2024-03-15". An empty text is passed on as a null value.
        const QString texto = TextoCampoBanco(valor).left(10);
        return FormataValorCampo(texto.isEmpty() ? QVariant() : QVariant(texto), coluna.tipo);
    }
    case AjusteColunaXml::Nenhum:
        break;
    }
    return FormataValorCampo(valor, coluna.tipo);
}

} // namespace

QByteArray linhasSecaoXml(const SecaoXml &secao, const db::RowSet &linhas)
{
    // Columns are looked up once, before the rows, so a missing column throws even when there are
    // no rows. Index -1 marks an element with no column, which is written empty.
    QList<qsizetype> indices;
    for (const ColunaXml &coluna : secao.colunas)
        indices << (coluna.coluna.isEmpty() ? -1 : linhas.requireColumn(coluna.coluna));
    EscritorXmlTexto escritor;
    for (const QVariantList &linha : linhas.rows) {
        escritor.abre(secao.linha);
        for (qsizetype i = 0; i < secao.colunas.size(); ++i) {
            const ColunaXml &coluna = secao.colunas[i];
            escritor.elemento(coluna.elemento,
                              indices[i] < 0 ? QString()
                                             : valorElemento(coluna, linha.value(indices[i])));
        }
        escritor.fecha(secao.linha);
    }
    return escritor.tomaTexto();
}

QByteArray textoSecaoXml(const SecaoXml &secao, const db::RowSet &linhas)
{
    EscritorXmlTexto escritor;
    escritor.abre(secao.elementoSecao());
    escritor.acrescenta(linhasSecaoXml(secao, linhas));
    escritor.fecha(secao.elementoSecao());
    return escritor.tomaTexto();
}

PacoteXml::PacoteXml(QString caminho, bool somenteDono)
    : caminho_(std::move(caminho)), somenteDono_(somenteDono)
{
}

void PacoteXml::AbreArquivoXml()
{
    EscritorXmlTexto escritor;
    escritor.declaracao();
    escritor.abre(u"DataSet");
    texto_ = escritor.tomaTexto();
    erros_.clear();
}

bool PacoteXml::escreveSecao(const QString &textoErro, const std::function<QByteArray()> &constroi)
{
    try {
        // The section is finished in a local variable first; if building it throws, texto_ has not
        // been touched.
        const QByteArray secao = constroi();
        texto_.append(secao);
        return true;
    } catch (const std::exception &e) {
        erros_ << textoErro + u"\nMensagem original: "_s + errorMessage(e);
        return false;
    }
}

void PacoteXml::FechaArquivoXml()
{
    EscritorXmlTexto escritor;
    escritor.fecha(u"DataSet");
    // The closing tag goes into texto_ itself, so this is called once for each AbreArquivoXml.
    texto_.append(escritor.texto());
    records::gravaArquivoCompleto(caminho_, texto_,
                                  somenteDono_ ? records::AcessoArquivo::SoDono
                                               : records::AcessoArquivo::Padrao);
}

QByteArray PacoteXml::LeArquivoXml() const
{
    // Reads the stored file, not texto_, so the current document is found here after
    // FechaArquivoXml.
    QFile arquivo(caminho_);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Error(u"Não foi possível ler o arquivo %1: %2"_s.arg(caminho_, arquivo.errorString()));
    return arquivo.readAll();
}

} // namespace tarvo::salesforce
