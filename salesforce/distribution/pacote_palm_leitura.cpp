/*
 * Reads a pack back into its tables and throws Error at the first length or content that does not
 * fit. lePacotePalm parses the Palm database, takes the names and record count from its
 * application-info block, joins the records into one stream and calls leTabela until that stream
 * is used up. One Leitor carries the position and the running total of inflated bytes across the
 * tables. Batches are inflated first and then walked by a Leitor of their own.
 */
#include "salesforce/distribution/pacote_palm.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QtEndian>

#include <zlib.h>

namespace tarvo::salesforce {

namespace {

// Reads a pack's stream forward, refusing any read past its end.
class Leitor {
    const QByteArray &bytes_;
    const QString &fonte_;
    qsizetype at_ = 0;

public:
    // What the stream's blocks and batches inflate to, against the read's cap: a few bytes of
    // zlib may claim 30000.
    qint64 inflados = 0;
    // Starts at 0, so it must be set before the first compressed block is read, or any block with
    // content is refused.
    qint64 limiteInflados = 0;

    Leitor(const QByteArray &bytes, const QString &fonte) : bytes_(bytes), fonte_(fonte) {}

    [[noreturn]] void recusa(const QString &o_que) const
    {
        throw Error(QStringLiteral("Pacote Palm %1: %2.").arg(fonte_, o_que));
    }
    bool fim() const { return at_ >= bytes_.size(); }
    qsizetype posicao() const { return at_; }

    QByteArray toma(qsizetype n, const QString &o_que)
    {
        // Comparing with the bytes left, instead of adding n to the position, cannot overflow on a
        // huge length.
        if (n < 0 || bytes_.size() - at_ < n)
            recusa(QStringLiteral("%1 passa do fim (posição %2)").arg(o_que).arg(at_));
        const QByteArray out = bytes_.mid(at_, n);
        at_ += n;
        return out;
    }
    template <typename T> T numero(const QString &o_que)
    {
        const QByteArray b = toma(qsizetype(sizeof(T)), o_que);
        return qFromBigEndian<T>(b.constData());
    }
};

// Inflates one zlib stream that must end exactly with its bytes and give at most `limite`.
QByteArray infla(const QByteArray &z, qsizetype limite, const Leitor &leitor, const QString &o_que)
{
    // The extra byte tells a full result from an excessive one: with a limit of 30000, a stream of
    // 30001 bytes ends but is seen to be too long, and a longer one does not reach its end.
    QByteArray out(limite + 1, Qt::Uninitialized);
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        leitor.recusa(QStringLiteral("%1 não descomprime").arg(o_que));
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(z.constData()));
    s.avail_in = uInt(z.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    const int r = inflate(&s, Z_FINISH);
    const qsizetype produzido = out.size() - qsizetype(s.avail_out);
    // Input left over after the end of the zlib stream is refused too, since the stored length
    // must match the stream exactly.
    const bool inteiro = r == Z_STREAM_END && s.avail_in == 0;
    // Must run before recusa, which throws and would otherwise leak the zlib state.
    inflateEnd(&s);
    if (!inteiro || produzido > limite)
        leitor.recusa(QStringLiteral("%1 não descomprime em até %2 bytes").arg(o_que).arg(limite));
    out.truncate(produzido);
    return out;
}

QByteArray blocoComprimido(Leitor &l, const QString &o_que)
{
    const quint32 n = l.numero<quint32>(QStringLiteral("tamanho do %1").arg(o_que));
    const QByteArray out = infla(l.toma(qsizetype(n), o_que), kPacoteLoteMaximo, l, o_que);
    // The total is kept across blocks, as many small streams could each stay within 30000 bytes
    // and still add up to far more.
    l.inflados += out.size();
    if (l.inflados > l.limiteInflados)
        l.recusa(QStringLiteral("descomprimido passa do limite de %1 bytes").arg(l.limiteInflados));
    return out;
}

QString nome(const QByteArray &bytes)
{
    // A name that fills the field with no zero byte is taken whole.
    const qsizetype fim = bytes.indexOf('\0');
    return fromCp1252(fim < 0 ? bytes : bytes.left(fim));
}

// The entries of one batch, which must fill it exactly.
void entradasDoLote(const QByteArray &lote, PalmDatabase &t, const Leitor &pacote, int esperados)
{
    Leitor l(lote, QStringLiteral("lote da tabela %1").arg(t.name));
    while (!l.fim()) {
        // Tested before an entry is read, so a batch cannot add more records than the header
        // announced.
        if (t.records.size() >= esperados)
            pacote.recusa(QStringLiteral("tabela %1 com mais registros que os %2 do cabeçalho")
                              .arg(t.name)
                              .arg(esperados));
        const quint16 atributos = l.numero<quint16>(QStringLiteral("atributos"));
        const quint16 tamanho = l.numero<quint16>(QStringLiteral("tamanho do registro"));
        t.records << l.toma(tamanho, QStringLiteral("registro"));
        // Just the upper four bits of the low byte are kept: 0x0085 becomes 0x80.
        t.recordAttributes << quint8(atributos & 0xF0u);
    }
}

TabelaPacotePalm leTabela(Leitor &l)
{
    // The signature is 16 bytes long; as toma has already moved past it, the message subtracts 16
    // to name where it began.
    if (l.toma(16, QStringLiteral("assinatura")) != QByteArray("#SyncAnywhereDB#"))
        l.recusa(QStringLiteral("assinatura esperada na posição %1").arg(l.posicao() - 16));
    const QByteArray h = l.toma(kPacoteCabecalhoTabela, QStringLiteral("cabeçalho da tabela"));
    TabelaPacotePalm out;
    PalmDatabase &t = out.banco;
    t.name = nome(h.left(32));
    t.creator = h.mid(32, 4);
    t.type = h.mid(36, 4);
    // The offsets mirror cabecalhoTabela: name 0, creator 32, type 36, attributes 40, version 42,
    // dates 44 and 48, sizes 60 and 62, record count 64.
    t.attributes = qFromBigEndian<quint16>(h.constData() + 40);
    t.version = qFromBigEndian<quint16>(h.constData() + 42);
    t.creation = dateTimeOfPalmSeconds(qFromBigEndian<quint32>(h.constData() + 44));
    t.modification = dateTimeOfPalmSeconds(qFromBigEndian<quint32>(h.constData() + 48));
    const quint16 info = qFromBigEndian<quint16>(h.constData() + 60);
    const quint16 ordem = qFromBigEndian<quint16>(h.constData() + 62);
    const int registros = qFromBigEndian<quint16>(h.constData() + 64);
    const auto bloco = [&](quint16 tamanho, const QString &o_que) {
        const QByteArray b = blocoComprimido(l, o_que);
        if (b.size() != tamanho)
            l.recusa(QStringLiteral("%1 da tabela %2 com %3 bytes; o cabeçalho diz %4")
                         .arg(o_que, t.name)
                         .arg(b.size())
                         .arg(tamanho));
        return b;
    };
    // The information block comes before the sort block, in the order the writer adds them;
    // swapping the two reads would mix them up.
    if (info != 0)
        t.appInfo = bloco(info, QStringLiteral("bloco de informações"));
    if (ordem != 0)
        t.sortInfo = bloco(ordem, QStringLiteral("bloco de ordenação"));
    while (t.records.size() < registros) {
        const qsizetype antes = t.records.size();
        entradasDoLote(blocoComprimido(l, QStringLiteral("lote")), t, l, registros);
        // A batch without entries brings the count no nearer, so it is refused instead of being
        // skipped.
        if (t.records.size() == antes)
            l.recusa(QStringLiteral("lote vazio na tabela %1").arg(t.name));
    }
    return out;
}

} // namespace

ConteudoPacotePalm lePacotePalm(const QByteArray &bytes, const QString &fonte,
                                const PalmReadLimits &limites)
{
    const PalmDatabase pacote = readPalmDatabase(bytes, fonte, limites);
    ConteudoPacotePalm out;
    // A pack without this block gives an empty index, and the first number read from it is
    // refused.
    const QByteArray indice = pacote.appInfo.value_or(QByteArray());
    Leitor li(indice, fonte);
    const quint16 tabelas = li.numero<quint16>(QStringLiteral("índice"));
    for (int i = 0; i < tabelas; ++i) {
        const qsizetype fim = indice.indexOf('\0', li.posicao());
        if (fim < 0)
            li.recusa(QStringLiteral("nome %1 do índice sem o zero final").arg(i + 1));
        out.indice << fromCp1252(li.toma(fim - li.posicao(), QStringLiteral("nome")));
        li.toma(1, QStringLiteral("zero final"));
    }
    out.registrosIndice = li.numero<quint16>(QStringLiteral("contagem do índice"));
    // Blocks and even their length fields may cross records, so the pieces are joined before
    // parsing.
    QByteArray fluxo;
    for (const QByteArray &r : pacote.records)
        fluxo.append(r);
    Leitor l(fluxo, fonte);
    l.limiteInflados = limites.maxFileBytes;
    while (!l.fim())
        out.tabelas << leTabela(l);
    return out;
}

} // namespace tarvo::salesforce
