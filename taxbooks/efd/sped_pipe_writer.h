#pragma once

// The SPED/EFD pipe-record writer: "|REG|field|…|" lines, CR LF, ISO-8859-1, every field checked
// and formatted against the layout's catalogue (dates "ddmmaaaa", "," decimals, no thousands
// separator). It counts the block closers (X990) and block 9 itself; the caller never passes a
// count. A refused record answers -1 and leaves one line in "ERRO.txt" (file line, record, field,
// reason); the run goes on so that the log collects every refusal. The catalogue's file
// ("SPED.TXT", "SPEDContribuicoes.txt") is written as the lines come under a temporary name
// (the file's name and ".tmp"), so that a month of any size holds no more than a buffer of it in
// memory, and renamed only when Finaliza_SPED ends a run without refusals, so an older file
// stays as it was after a failed or cancelled run.
//
//     EscritorSped w(CatalogoSped::doLeiaute(14));
//     w.Inicia_SPED(pasta, entradas);
//     w.Registro(u"0000"_s, {u"014"_s, 0, inicio, fim, nome, …});
//     …
//     w.Registro9999();
//     w.Finaliza_SPED();

#include "taxbooks/efd/sped_catalogue.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace tarvo::taxbooks::efd {

// What the generator writes to: the pipe writer, or a recording double in tests.
class DestinoSped {
public:
    virtual ~DestinoSped() = default;
    virtual int Inicia_SPED(const QString &pastaSaida, const QString &pastaEntradas) = 0;
    virtual int Registro(const QString &registro, const QVariantList &campos) = 0;
    virtual int EncerraBloco(QChar bloco) = 0;
    virtual int Registro9900() = 0;
    virtual int Registro9990() = 0;
    virtual int Registro9999() = 0;
    virtual int Finaliza_SPED() = 0;
    virtual QStringList errosGravados() const = 0;
    virtual int linhasGravadas() const = 0;
};

class EscritorSped final : public DestinoSped {
public:
    static constexpr int Falha = -1;

    explicit EscritorSped(const CatalogoSped &catalogo) : catalogo_(catalogo) {}
    ~EscritorSped() override;

    // Starts a file in the output folder; -1 when the folder does not exist or takes no file.
    int Inicia_SPED(const QString &pastaSaida, const QString &pastaEntradas) override;
    // One record with its fields in layout order (REG excluded). A null or empty value is an
    // empty field. Texts lose any "|" and have line breaks turned into blanks; numbers take
    // int/double or their text, dates QDate/QDateTime or "dd/MM/yyyy"/"ddMMyyyy".
    int Registro(const QString &registro, const QVariantList &campos) override;
    // The closer of the open block (0990, C990 …) with its line count.
    int EncerraBloco(QChar bloco) override;
    // One 9900 line per record type written, counting the 9900, 9990 and 9999 lines to come.
    int Registro9900() override;
    int Registro9990() override;
    int Registro9999() override;
    // Writes the file when no record was refused, and "ERRO.txt" when one was; 0 or -1.
    int Finaliza_SPED() override;

    bool houveErro() const { return !erros_.isEmpty(); }
    const QStringList &erros() const { return erros_; }
    int linhas() const { return linhas_; }
    QStringList errosGravados() const override { return erros_; }
    int linhasGravadas() const override { return linhas(); }
    // The file's bytes as they stand.
    QByteArray conteudo();
    QString caminhoArquivo() const;
    QString caminhoErros() const;
    // SPED Fiscal's file; a writer writes its catalogue's (caminhoArquivo).
    static QString nomeArquivo() { return QStringLiteral("SPED.TXT"); }
    static QString nomeErros() { return QStringLiteral("ERRO.txt"); }

private:
    int escreve(const RegistroSped &reg, const QStringList &valores);
    int recusa(const QString &registro, const QString &campo, const QString &motivo);
    QString verificaOrdem(const RegistroSped &reg);
    void descarrega();
    void descarta();

    const CatalogoSped &catalogo_;
    QString pasta_;
    bool iniciado_ = false;
    QFile temporario_;  // the file being written
    QByteArray pendente_; // lines not yet in it
    bool falhaGravacao_ = false;
    int linhas_ = 0;
    QStringList erros_;
    QMap<QString, int> porRegistro_; // record → lines written
    QHash<QChar, int> porBloco_;
    QChar blocoAberto_;
    int indiceBloco_ = -1;
    QStringList pilha_;               // the open ancestry: 0000, 0001, 0200 …
    QHash<QString, int> ultimoFilho_; // parent → catalogue order of its last child
};

// A value's text in a field of the catalogue, or the reason it does not fit (`motivo` set).
QString formataCampoSped(const CampoSped &campo, const QVariant &valor, QString *motivo);

} // namespace tarvo::taxbooks::efd
