/*
 * Packs Palm tables into one byte stream and writes that stream as the records of a single Palm
 * database. A pack runs through IniciaPacotePalm, AdicionaArquivoPacotePalm for the tables, then
 * FinalizaPacotePalm; aberto_ enforces that order. A table is read from disk, turned into
 * signature, header, compressed blocks and batches, and poured into registros_, which holds the
 * stream already cut into records. When a table fails, registros_ is put back to its earlier
 * length.
 */
#include "salesforce/distribution/pacote_palm.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

namespace tarvo::salesforce {

namespace {

const QByteArray &assinatura()
{
    static const QByteArray s("#SyncAnywhereDB#");
    return s;
}

template <typename T> void poe(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out.append(bytes, qsizetype(sizeof(T)));
}

QByteArray cabecalhoTabela(const PalmDatabase &t)
{
    // The name is cut to 31 bytes so that the 32-byte field ends in at least one zero byte, where
    // the reader stops.
    QByteArray out = toCp1252(t.name).left(31);
    out.resize(32, '\0');
    // Padding with truncation gives exactly 4 bytes for any input, which keeps the later fields at
    // their fixed offsets.
    out.append(t.creator.leftJustified(4, '\0', true));
    out.append(t.type.leftJustified(4, '\0', true));
    poe<quint16>(out, t.attributes);
    poe<quint16>(out, t.version);
    poe<quint32>(out, palmSecondsOf(t.creation, QStringLiteral("data de criação")));
    poe<quint32>(out, palmSecondsOf(t.modification, QStringLiteral("data de alteração")));
    // These two zero fields fill bytes 52 to 59; the reader goes from the modification date at 48
    // straight to the block size at 60.
    poe<quint32>(out, 0);
    poe<quint32>(out, 0);
    // Size 0 tells the reader that no block follows in the stream.
    poe<quint16>(out, quint16(t.appInfo ? t.appInfo->size() : 0));
    poe<quint16>(out, quint16(t.sortInfo ? t.sortInfo->size() : 0));
    poe<quint16>(out, quint16(t.records.size()));
    return out;
}

constexpr quint8 kApagado = 0x80;

QByteArray entrada(const PalmDatabase &t, qsizetype i)
{
    const quint8 atributos = t.attributesOf(i);
    const bool apagado = atributos & kApagado;
    const QByteArray &dados = t.records.at(i);
    QByteArray out;
    poe<quint16>(out, atributos);
    // A deleted record keeps its place as a bare 4-byte entry: 10 bytes of data give a 14-byte
    // entry when live and 4 when deleted.
    poe<quint16>(out, quint16(apagado ? 0 : dados.size()));
    if (!apagado)
        out.append(dados);
    return out;
}

} // namespace

QByteArray comprimeZlib(const QByteArray &dados)
{
    // compressBound gives the worst-case size, so the buffer cannot run short; compress2 then
    // stores the real length in tamanho, to which the buffer is cut.
    uLongf tamanho = compressBound(uLong(dados.size()));
    QByteArray out(qsizetype(tamanho), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &tamanho,
                  reinterpret_cast<const Bytef *>(dados.constData()), uLong(dados.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(qsizetype(tamanho));
    return out;
}

PacotePalm::PacotePalm(Relogio relogio) : relogio_(std::move(relogio))
{
    // Calling an empty std::function would throw, so the fallback is set here once.
    if (!relogio_)
        relogio_ = [] { return QDateTime::currentDateTime(); };
}

int PacotePalm::IniciaPacotePalm(const QString &pasta, const QString &arquivo,
                                 const QString &nomeBanco, const QByteArray &criador)
{
    if (aberto_)
        return codigo_pacote::PacoteJaAberto;
    if (pasta.isEmpty() || !QDir(pasta).exists() || arquivo.trimmed().isEmpty() ||
        nomeBanco.trimmed().isEmpty() || criador.size() != 4)
        return codigo_pacote::PacoteNaoGravavel;
    caminho_ = QDir(pasta).filePath(arquivo);
    nome_ = nomeBanco;
    criador_ = criador;
    tabelas_.clear();
    registros_.clear();
    aberto_ = true;
    return codigo_pacote::Ok;
}

void PacotePalm::acrescenta(const QByteArray &bytes, int tamanhoBloco)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        // The test is >= because an earlier table may have used a larger block size, leaving a
        // last record longer than this one's limit. With blocks of 50 and 40 bytes in the last
        // record, 75 new bytes are split into 10, 50 and 15.
        if (registros_.isEmpty() || registros_.constLast().size() >= tamanhoBloco)
            registros_.append(QByteArray());
        QByteArray &ultimo = registros_.last();
        const qsizetype cabe = qMin<qsizetype>(tamanhoBloco - ultimo.size(), bytes.size() - at);
        ultimo.append(bytes.constData() + at, cabe);
        at += cabe;
    }
}

int PacotePalm::acrescentaComprimido(const QByteArray &bytes, int tamanhoBloco)
{
    const QByteArray z = comprimeZlib(bytes);
    if (z.isEmpty())
        return codigo_pacote::FalhaCompressao;
    QByteArray parte;
    poe<quint32>(parte, quint32(z.size()));
    // Length and data go in as one run, so either may cross a record boundary.
    acrescenta(parte + z, tamanhoBloco);
    return codigo_pacote::Ok;
}

int PacotePalm::adiciona(const PalmDatabase &t, int tamanhoBloco)
{
    // A block that is present but empty would have size 0 in the header and so read as absent,
    // while its compressed bytes still stood in the stream.
    if (t.appInfo && t.appInfo->isEmpty())
        return codigo_pacote::InfoVazio;
    if (t.sortInfo && t.sortInfo->isEmpty())
        return codigo_pacote::OrdenacaoVazio;
    if (t.appInfo && t.appInfo->size() > kPacoteLoteMaximo)
        return codigo_pacote::InfoGrande;
    if (t.sortInfo && t.sortInfo->size() > kPacoteLoteMaximo)
        return codigo_pacote::OrdenacaoGrande;
    acrescenta(assinatura() + cabecalhoTabela(t), tamanhoBloco);
    for (const std::optional<QByteArray> *bloco : {&t.appInfo, &t.sortInfo}) {
        if (*bloco) {
            if (const int c = acrescentaComprimido(**bloco, tamanhoBloco))
                return c;
        }
    }
    QByteArray lote;
    for (qsizetype i = 0; i < t.records.size(); ++i) {
        if (t.records.at(i).size() > kPacoteLoteMaximo)
            return codigo_pacote::RegistroGrande;
        const QByteArray e = entrada(t, i);
        // A batch holds whole entries and stays within the limit with 8 bytes to spare.
        if (!lote.isEmpty() && lote.size() + e.size() + 8 > kPacoteLoteMaximo) {
            // With 29000 bytes waiting, an entry of 1000 makes 30008, so the batch goes out first
            // and the entry starts the next one.
            if (const int c = acrescentaComprimido(lote, tamanhoBloco))
                return c;
            lote.clear();
        }
        lote.append(e);
    }
    if (!lote.isEmpty()) {
        if (const int c = acrescentaComprimido(lote, tamanhoBloco))
            return c;
    }
    // The index stores this count in 16 bits.
    if (registros_.size() > std::numeric_limits<quint16>::max())
        return codigo_pacote::RegistrosDemais;
    return codigo_pacote::Ok;
}

int PacotePalm::AdicionaArquivoPacotePalm(const QString &pasta, const QString &arquivo,
                                          int tamanhoBloco)
{
    if (tamanhoBloco < kPacoteBlocoMinimo || tamanhoBloco > kPacoteLoteMaximo)
        return codigo_pacote::TamanhoBloco;
    if (!aberto_)
        return codigo_pacote::PacoteFechado;
    if (pasta.isEmpty() || !QDir(pasta).exists())
        return codigo_pacote::PastaInexistente;
    const QString caminho = QDir(pasta).filePath(arquivo);
    if (arquivo.isEmpty() || !QFileInfo(caminho).isFile())
        return codigo_pacote::ArquivoInexistente;
    PalmDatabase tabela;
    try {
        tabela = readPalmDatabaseFile(caminho);
    } catch (const Error &) {
        return codigo_pacote::ArquivoIlegivel;
    }
    // This limit is tested before the table is added; a table that starts below it may still grow
    // the pack up to the 16-bit limit in adiciona.
    if (registros_.size() >= kPacoteRegistrosMaximo)
        return codigo_pacote::RegistrosDemais;
    // A failed table leaves nothing behind: the handheld would read a broken stream.
    const qsizetype registrosAntes = registros_.size();
    // The count alone is not enough, because acrescenta first fills the last record. If 3 records
    // with 20 bytes in the last grow to 5, the undo keeps 3 and cuts the third back to 20.
    const qsizetype ultimoAntes = registros_.isEmpty() ? 0 : registros_.constLast().size();
    int codigo = codigo_pacote::Ok;
    try {
        codigo = adiciona(tabela, tamanhoBloco);
    } catch (const Error &) {
        codigo = codigo_pacote::ArquivoIlegivel; // a date past what the header holds
    }
    if (codigo != codigo_pacote::Ok) {
        registros_.resize(registrosAntes);
        if (!registros_.isEmpty())
            registros_.last().truncate(ultimoAntes);
        return codigo;
    }
    tabelas_ << tabela.name;
    return codigo_pacote::Ok;
}

int PacotePalm::FinalizaPacotePalm()
{
    if (!aberto_)
        return codigo_pacote::PacoteFechado;
    // One table "A" and 3 records give the bytes 00 01 41 00 00 03.
    QByteArray indice;
    poe<quint16>(indice, quint16(tabelas_.size()));
    for (const QString &t : tabelas_)
        indice.append(toCp1252(t) + QByteArray(1, '\0'));
    poe<quint16>(indice, quint16(registros_.size()));
    PalmDatabase pacote;
    pacote.name = nome_;
    pacote.type = QByteArrayLiteral("PKDT");
    pacote.creator = criador_;
    pacote.creation = pacote.modification = relogio_();
    pacote.appInfo = indice;
    pacote.records = registros_;
    // The state is cleared before writing, so a failed write also closes the pack, and it must be
    // started and filled again.
    aberto_ = false;
    tabelas_.clear();
    registros_.clear();
    try {
        writePalmDatabaseFile(caminho_, pacote, records::AcessoArquivo::SoDono);
    } catch (const Error &) {
        return codigo_pacote::PacoteNaoGravavel;
    }
    return codigo_pacote::Ok;
}

} // namespace tarvo::salesforce
