/*
 * Keeps what callers put into a boleto account and its documents, and hands a line for each change
 * to the account's registra; documents reach it through their pointer to the account, so one log
 * holds both in call order. registra does nothing in the base class. ContaCobreBemGravador stores
 * the lines and can throw from there, which makes the place of each registra call matter.
 * ContaCobreBemNaoInstalada shares the storage and throws from every output.
 */
#include "collection/conta_cobrebem.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QSaveFile>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

[[noreturn]] void naoInstalado()
{
    throw Error(u"Componente de boleto CobreBem não está instalado nesta estação."_s);
}

QString texto(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? u"true"_s : u"false"_s;
    return valor.toString();
}

} // namespace

void DocumentoCobreBem::Define(const QString &propriedade, const QVariant &valor)
{
    // Stored before it is logged: when registra throws, the new value stays in the document.
    propriedades_.insert(propriedade, valor);
    conta_->registra(u"Documento[%1].%2=%3"_s.arg(indice_).arg(propriedade, texto(valor)));
}

DadoCobreBem &DocumentoCobreBem::AdicionaMeusDados(const QString &nome, const QString &valor)
{
    // Logged first, so a throwing registra adds nothing. The reference returned lasts until the
    // next addition, which may move the vector's elements.
    conta_->registra(u"Documento[%1].MeusDados.%2=%3"_s.arg(indice_).arg(nome, valor));
    return meusDados_.emplace_back(DadoCobreBem{nome, valor});
}

void ContaCobreBem::Conecta()
{
    registra(u"Conecta"_s);
    conectado_ = true;
}

void ContaCobreBem::Desconecta()
{
    registra(u"Desconecta"_s);
    conectado_ = false;
}

void ContaCobreBem::Define(const QString &propriedade, const QVariant &valor)
{
    propriedades_.insert(propriedade, valor);
    registra(propriedade + u'=' + texto(valor));
}

DadoCobreBem &ContaCobreBem::AdicionaMeusDados(const QString &nome, const QString &valor)
{
    registra(u"MeusDados."_s + nome + u'=' + valor);
    return meusDados_.emplace_back(DadoCobreBem{nome, valor});
}

void ContaCobreBem::LimpaDocumentos()
{
    registra(u"DocumentosCobranca.Clear"_s);
    documentos_.clear();
}

DocumentoCobreBem &ContaCobreBem::AdicionaDocumento()
{
    registra(u"DocumentosCobranca.Add"_s);
    // The index is the size before the push, so the first document gets 0. Documents are held by
    // pointer, so references to earlier ones survive further additions, until LimpaDocumentos.
    documentos_.push_back(std::make_unique<DocumentoCobreBem>(*this, int(documentos_.size())));
    return *documentos_.back();
}

void ContaCobreBemNaoInstalada::ImprimeBoletos() { naoInstalado(); }
void ContaCobreBemNaoInstalada::ImprimeBoletosSemPreview() { naoInstalado(); }
QString ContaCobreBemNaoInstalada::GeraHTMLBoleto(int) { naoInstalado(); }
void ContaCobreBemNaoInstalada::GravaArquivoRemessa() { naoInstalado(); }
void ContaCobreBemNaoInstalada::CarregaArquivosRetorno() { naoInstalado(); }

void ContaCobreBemGravador::registra(const QString &linha)
{
    registro << linha;
    if (!falha.isEmpty()) {
        // Emptied before the throw, so a set falha fails one call only; that call's line is
        // already in registro.
        const QString motivo = std::exchange(falha, QString());
        throw Error(motivo);
    }
}

QString ContaCobreBemGravador::GeraHTMLBoleto(int indice)
{
    registra(u"GeraHTMLBoleto %1"_s.arg(indice));
    const DocumentoCobreBem &d = Documento(indice);
    return u"<html><body>"_s + d.Valor(u"NossoNumero"_s).toString().toHtmlEscaped() +
           u"<br>"_s + d.Valor(u"Sacado.Nome"_s).toString().toHtmlEscaped() +
           u"</body></html>"_s;
}

void ContaCobreBemGravador::GravaArquivoRemessa()
{
    registra(u"GravaArquivoRemessa"_s);
    const QString caminho = QDir(Valor(u"ArquivoRemessa.Diretorio"_s).toString())
                                .filePath(u"CB%1.REM"_s.arg(Valor(u"ArquivoRemessa.Sequencia"_s).toString()));
    QString linhas;
    for (int i = 0; i < QuantidadeDocumentos(); ++i) {
        const DocumentoCobreBem &d = Documento(i);
        linhas += d.Valor(u"NossoNumero"_s).toString() + u';' +
                  d.Valor(u"NumeroDocumento"_s).toString() + u';' +
                  d.Valor(u"ValorDocumento"_s).toString() + u"\r\n"_s;
    }
    // QSaveFile replaces an existing file only at commit(), so a failed write leaves the old one
    // in place. With no documents the file is written empty.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(linhas.toLatin1()) < 0 || !f.commit())
        throw Error(u"Não foi possível gravar o arquivo de remessa \""_s + caminho + u"\"."_s);
}

void ContaCobreBemGravador::CarregaArquivosRetorno()
{
    registra(u"CarregaArquivosRetorno"_s);
    // Copied, not moved: the script stays for the next read, and earlier occurrences are replaced
    // rather than added to.
    OcorrenciasCobranca = retornoRoteirizado;
}

} // namespace tarvo::collection
