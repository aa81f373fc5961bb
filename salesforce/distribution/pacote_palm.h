#pragma once

// The Palm pack: the Palm tables of one handheld packed into one Palm database (type "PKDT")
// that the handheld's application unpacks. Its records are consecutive pieces of one stream in
// which each table stands as the signature "#SyncAnywhereDB#", a 66-byte header, its
// application-info and sort-info blocks and its records in batches, each block and batch a
// zlib stream (RFC 1950) behind its 4-byte compressed length; the index (the tables' names and
// the record count) is the pack's application-info block. Integers are big-endian.
//
// The operations raise nothing: every problem is a result code (0 success). A table whose
// addition fails leaves nothing in the pack: the stream is cut back to where it was.

#include "salesforce/distribution/palm_database.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::salesforce {

namespace codigo_pacote {
inline constexpr int Ok = 0;
inline constexpr int PastaInexistente = 1002;
inline constexpr int ArquivoInexistente = 1003;
inline constexpr int ArquivoIlegivel = 1004;
inline constexpr int TamanhoBloco = 1009;
inline constexpr int PacoteNaoGravavel = 1011;
inline constexpr int RegistrosDemais = 1012;
inline constexpr int RegistroGrande = 1013;
inline constexpr int FalhaCompressao = 1014;
inline constexpr int InfoVazio = 1015;
inline constexpr int OrdenacaoVazio = 1016;
inline constexpr int InfoGrande = 1017;
inline constexpr int OrdenacaoGrande = 1019;
inline constexpr int PacoteJaAberto = 1020;
inline constexpr int PacoteFechado = 1021;
} // namespace codigo_pacote

inline constexpr int kPacoteLoteMaximo = 30000;
inline constexpr int kPacoteBlocoMinimo = 50;
inline constexpr int kPacoteCabecalhoTabela = 66;
inline constexpr int kPacoteRegistrosMaximo = 65001;

// One zlib stream (RFC 1950) of the bytes at the default level; empty when zlib fails.
QByteArray comprimeZlib(const QByteArray &dados);

class PacotePalm {
public:
    using Relogio = std::function<QDateTime()>;
    // `relogio` dates the pack (the local clock when none).
    explicit PacotePalm(Relogio relogio = {});

    // Starts the pack folder + file name (type "PKDT"); 1020 when one is open, 1011 when the
    // folder does not exist or a name or the creator is not given as the pack needs.
    int IniciaPacotePalm(const QString &pasta, const QString &arquivo, const QString &nomeBanco,
                         const QByteArray &criador);
    // Adds the Palm table folder + file name, cutting the stream into records of `tamanhoBloco`
    // bytes (50 to 30000, else 1009 and nothing added); 1021 when no pack is open.
    int AdicionaArquivoPacotePalm(const QString &pasta, const QString &arquivo, int tamanhoBloco);
    // Writes the index and the pack (owner-only: it carries the handheld's credentials) and
    // frees the packing state; 1021 when no pack is open, 1011 when it cannot be written.
    int FinalizaPacotePalm();

    bool aberto() const { return aberto_; }
    // The tables added so far, in their order.
    const QStringList &tabelas() const { return tabelas_; }
    // The pack's records so far.
    const QList<QByteArray> &registros() const { return registros_; }

private:
    int adiciona(const PalmDatabase &tabela, int tamanhoBloco);
    void acrescenta(const QByteArray &bytes, int tamanhoBloco);
    int acrescentaComprimido(const QByteArray &bytes, int tamanhoBloco);

    Relogio relogio_;
    bool aberto_ = false;
    QString caminho_;
    QString nome_;
    QByteArray criador_;
    QStringList tabelas_;
    QList<QByteArray> registros_;
};

// What a pack holds, read back within bounds (tests, and the unpacking of a handheld's pack).
struct TabelaPacotePalm {
    PalmDatabase banco; // name, creator, type, attributes, version, dates, blocks, records
};
struct ConteudoPacotePalm {
    QStringList indice;   // the index's names
    int registrosIndice = 0; // the index's record count
    QList<TabelaPacotePalm> tabelas;
};
// Reads a pack's bytes; refuses (tarvo::Error naming `fonte` and the fault) anything that does
// not fit: a stream cut short, a length past the stream, a zlib stream that does not inflate
// within 30000 bytes, a batch whose entries do not fill it, a count that does not match.
ConteudoPacotePalm lePacotePalm(const QByteArray &bytes, const QString &fonte,
                                const PalmReadLimits &limites = {});

} // namespace tarvo::salesforce
