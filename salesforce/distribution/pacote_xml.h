#pragma once

// The XML pack document of a Windows handheld: the declaration, "<DataSet>", its sections in
// the run's order and "</DataSet>", on one line. Each section is built whole in memory and
// joins the document only when complete, so a section whose source fails leaves nothing
// behind and the document stays well-formed; the failure is named in the pack's log. The
// document is written whole, through a temporary name, when it is closed.

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::salesforce {

// "XMLPACKTOTAL.xml" for "Win-Total" and "PDA-Todos+Win-Total", "XMLPACKPARC.xml" for
// "Win-Parcial" and "PDA-Todos+Win-Parcial", "XMLPACK.xml" for any other kind. The service
// receives the same name in capitals.
QString NomeArquivoPacoteXml(const QString &tipoDistribuicao);

// What an element's value goes through beyond its kind.
enum class AjusteColunaXml {
    Nenhum,
    SemAcentos,   // accents removed after the kind
    DezPrimeiros, // the first 10 characters of the column's text before the kind
};

struct ColunaXml {
    QString elemento;
    QString coluna; // empty: the element is always empty
    QString tipo;   // a kind of FormataValorCampo
    AjusteColunaXml ajuste = AjusteColunaXml::Nenhum;
};

// A section "DataSet" + nome with rows named `linha`, their elements in `colunas`' order.
struct SecaoXml {
    QString nome;
    QString linha;
    QList<ColunaXml> colunas;

    QString elementoSecao() const { return QStringLiteral("DataSet") + nome; }
};

// The rows of the section, every element present, in the source's order. Throws Error naming
// a column the source does not have.
QByteArray linhasSecaoXml(const SecaoXml &secao, const db::RowSet &linhas);
// The opening element, the rows and the closing element.
QByteArray textoSecaoXml(const SecaoXml &secao, const db::RowSet &linhas);

class PacoteXml {
public:
    // `caminho`: the file the document is written to; `somenteDono` for a document that
    // carries the handheld's login or transfer credentials, written readable by the owner only
    // and only inside the program's home folder.
    explicit PacoteXml(QString caminho, bool somenteDono = false);

    const QString &caminho() const { return caminho_; }

    // Starts the document: the declaration and "<DataSet>".
    void AbreArquivoXml();
    // Runs `constroi` and adds its text to the document. When it throws, nothing is added,
    // the log gets `textoErro`, a line break, "Mensagem original: " and the failure's text,
    // and the answer is false.
    bool escreveSecao(const QString &textoErro, const std::function<QByteArray()> &constroi);
    // Ends the document ("</DataSet>") and writes it whole through a temporary name
    // (records::gravaArquivoCompleto), replacing the file. Throws Error when it cannot.
    void FechaArquivoXml();
    // The file's whole content, as stored.
    QByteArray LeArquivoXml() const;

    // The document so far.
    const QByteArray &texto() const { return texto_; }
    const QStringList &erros() const { return erros_; }

private:
    QString caminho_;
    bool somenteDono_ = false;
    QByteArray texto_;
    QStringList erros_;
};

} // namespace tarvo::salesforce
