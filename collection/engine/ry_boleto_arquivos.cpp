// TRyBoleto's remittance and return files: which layout writes or reads them.
#include "collection/engine/ry_boleto.h"

#include "collection/engine/ry_boleto_utils.h"

#include "framework/core/errors.h"
#include "framework/records/record_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace tarvo::collection::engine {

namespace {

// The enum holds ordinals, not widths, so this is the one place that ties a layout to its record
// length; a value without its own case counts as 400.
int tamanhoRegistro(TRyLayoutRemessa layout)
{
    switch (layout) {
    case TRyLayoutRemessa::Ryc240: return 240;
    case TRyLayoutRemessa::Ry444: return 444;
    default: return 400;
    }
}

// A record of the wrong length would shift every field the bank reads after it.
void confereTamanhos(const TRyLinhas &linhas, TRyLayoutRemessa layout)
{
    const int esperado = tamanhoRegistro(layout);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const qsizetype n = linhas[i].size();
        // the message record of the 444 layout keeps its 400 positions
        if (n == esperado || (layout == TRyLayoutRemessa::Ry444 && n == 400 && linhas[i].startsWith('2')))
            continue;
        // The first misfit ends the check, numbered from 1: under Ryc240, a record of 239
        // characters at index 2 is refused as "Registro 3" with 239 positions against 240.
        throw Error(TextoMensagem(QStringLiteral("Registro %1 da remessa com %2 posições; o layout pede %3.")
                                      .arg(i + 1).arg(n).arg(esperado)));
    }
}

} // namespace

QString TRyBoleto::GerarRemessa(int numeroRemessa)
{
    TRyLinhas linhas;
    const QString caminho = MontaRemessa(numeroRemessa, linhas);
    return GravaRemessa(caminho, linhas);
}

QString TRyBoleto::MontaRemessa(int numeroRemessa, TRyLinhas &linhas)
{
    // Dropped before any check can throw: after a failed run TomaArquivoRemessa hands over
    // nothing, not the bytes of an earlier remittance.
    arquivoRemessa_.clear();
    if (ListadeBoletos.Count() == 0)
        throw Error(TextoMensagem(QStringLiteral("Lista de Boletos está vazia")));
    ChecaDadosCedente();
    TRyBancoClass &layout = banco_->BancoClass();
    // every title before the folder is touched: a refused one leaves no file behind
    for (const auto &titulo : ListadeBoletos)
        layout.ConfereCampos(*titulo);
    if (!QDir(DirArqRemessa).exists())
        QDir().mkpath(DirArqRemessa);
    // The result of mkpath is not looked at, so testing the folder again is what catches a failed
    // creation. An empty DirArqRemessa passes, since Qt takes it as the current directory.
    if (!QDir(DirArqRemessa).exists())
        throw Error(TextoMensagem(QStringLiteral("Diretório inválido:\n%1").arg(DirArqRemessa)));
    // A given name is joined to the folder ("rem" and "cb01.txt" give "rem/cb01.txt"), while an
    // absolute one is kept as it is by filePath. Without a name the layout supplies the whole
    // path.
    const QString caminho = NomeArqRemessa.isEmpty() ? layout.NomeArquivoRemessaPadrao()
                                                     : QDir(DirArqRemessa).filePath(NomeArqRemessa);
    // The caller's list may hold the records of an earlier call.
    linhas.clear();
    switch (RyLayoutRemessa) {
    case TRyLayoutRemessa::Ryc400:
        layout.GerarRemessa400(numeroRemessa, linhas);
        for (int i = 0; i < ListadeBoletos.Count(); ++i) {
            layout.DetalheRemessa400(ListadeBoletos[i], linhas);
            // The complement follows its own title's detail, before the next title's detail; the
            // other two layouts make a single call per title.
            layout.ComplementoRemessa400(ListadeBoletos[i], linhas);
        }
        layout.TrailerRemessa400(linhas);
        break;
    case TRyLayoutRemessa::Ryc240:
        layout.GerarRemessa240(numeroRemessa, linhas);
        for (int i = 0; i < ListadeBoletos.Count(); ++i)
            layout.DetalheRemessa240(ListadeBoletos[i], linhas);
        layout.TrailerRemessa240(linhas);
        break;
    case TRyLayoutRemessa::Ry444:
        layout.CabecalhoRemessa444(numeroRemessa, linhas);
        for (int i = 0; i < ListadeBoletos.Count(); ++i)
            layout.DetalheRemessa444(ListadeBoletos[i], linhas);
        layout.TrailerRemessa444(linhas);
        break;
    }
    // Run after the trailer call so that the trailer is measured too, and before the path is
    // returned, so a misfit throws before GerarRemessa reaches the writing step.
    confereTamanhos(linhas, RyLayoutRemessa);
    return caminho;
}

QString TRyBoleto::GravaRemessa(const QString &caminho, const TRyLinhas &linhas)
{
    // If the writing throws, the assignment does not happen and the field stays as it was, which
    // is empty right after MontaRemessa.
    arquivoRemessa_ = records::writeRecordFileBytes(caminho, linhas);
    return caminho;
}

namespace {

// Besides returning the bytes, fills `caminho` for the caller's error messages. With a stream it
// is just NomeArqRetorno, which may be empty and is not opened.
QByteArray lerArquivoRetorno(const TRyBoleto &b, QIODevice *stream, QString &caminho)
{
    if (stream) {
        caminho = b.NomeArqRetorno;
        // Read from the beginning wherever the caller left the position. The stream must already
        // be open, as nothing here opens it.
        stream->seek(0);
        return stream->readAll();
    }
    if (b.NomeArqRetorno.isEmpty())
        throw Error(TextoMensagem(QStringLiteral("NomeArqRetorno deve ser informado.")));
    // A name that exists as given, absolute or relative to the current directory, wins over the
    // same name inside DirArqRetorno.
    caminho = QFileInfo::exists(b.NomeArqRetorno) ? b.NomeArqRetorno
                                                  : QDir(b.DirArqRetorno).filePath(b.NomeArqRetorno);
    QFile arquivo(caminho);
    // The existence test above accepts a folder too, so isFile refuses it here; a file that cannot
    // be opened gets the same message.
    if (!QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly))
        throw Error(TextoMensagem(QStringLiteral("Arquivo não encontrado:\n%1").arg(caminho)));
    return arquivo.readAll();
}

// Never returns, so the code after a failed check may rely on the condition tested.
[[noreturn]] void incompleto(const QString &motivo)
{
    throw Error(TextoMensagem(QStringLiteral("Arquivo de Retorno incompleto! ") + motivo));
}

// Reads one count from a trailer through a single-field layout as wide as the line itself; the
// rest of the record is declared filler. `inicio` counts from 1, unlike the at() and mid() indexes
// used around it.
qint64 contagem(const QByteArray &linha, int inicio, int tamanho, int numero)
{
    const records::RecordLayout l(QStringLiteral("Retorno, trailer"), int(linha.size()),
                                  {records::numeric("Quantidade", inicio, tamanho)},
                                  records::Coverage::GapsAreFiller);
    return records::RecordReader(l, linha, numero).number("Quantidade");
}

// CNAB 400: a trailer (type 9) last and only there, whose sequence number at 395-400 counts
// every record: a file cut after a whole record, or missing one, is refused.
void confereTrailer400(const TRyLinhas &linhas)
{
    const int n = int(linhas.size());
    // LerRetorno has already matched every record to the first one's 400 positions, so at(0) and
    // the count at the end exist. A header alone is refused by n < 2.
    if (n < 2 || linhas.last().at(0) != '9')
        incompleto(QStringLiteral("A última linha (%1) não é o trailer do arquivo.").arg(n));
    for (int i = 1; i + 1 < n; ++i)
        if (linhas[i].at(0) == '9')
            incompleto(QStringLiteral("A linha %1 é um trailer antes do fim do arquivo.").arg(i + 1));
    // The header and the trailer are counted too: a file of 12 lines must say 12, and with one
    // detail lost n is 11 and the file is refused.
    const qint64 registros = contagem(linhas.last(), 395, 6, n);
    if (registros != n)
        incompleto(QStringLiteral("O trailer conta %1 registros e o arquivo tem %2.").arg(registros).arg(n));
}

// CNAB 240: batches of a header (type 1), details (3) and a trailer (5) counting the batch's
// records, then the file trailer (9) counting the batches and every record.
void confereTrailers240(const TRyLinhas &linhas)
{
    const int n = int(linhas.size());
    // Index 7 is position 8, the record type in CNAB 240.
    if (n < 2 || linhas.last().at(7) != '9')
        incompleto(QStringLiteral("A última linha (%1) não é o trailer do arquivo.").arg(n));
    int lotes = 0;
    // Index of the open batch's header, or -1 between batches; it decides which record types are
    // acceptable next.
    int inicioLote = -1;
    for (int i = 1; i + 1 < n; ++i) {
        const char tipo = linhas[i].at(7);
        const int numero = i + 1;
        if (tipo == '1' && inicioLote < 0) {
            inicioLote = i;
        } else if (tipo == '3' && inicioLote >= 0) {
            continue;
        } else if (tipo == '5' && inicioLote >= 0) {
            const qint64 registros = contagem(linhas[i], 18, 6, numero);
            // Both ends of the batch count: header at index 1, two details and the trailer at
            // index 4 make 4 - 1 + 1 = 4 records.
            if (registros != i - inicioLote + 1)
                incompleto(QStringLiteral("O trailer do lote (linha %1) conta %2 registros e o lote tem %3.")
                               .arg(numero).arg(registros).arg(i - inicioLote + 1));
            ++lotes;
            inicioLote = -1;
        } else {
            // Reached by a header inside an open batch, a detail or trailer outside one, a type 9
            // before the last line and any other type.
            incompleto(QStringLiteral("A linha %1 (registro tipo \"%2\") está fora da ordem header, "
                                      "detalhes e trailer de lote.")
                           .arg(numero).arg(QString::fromLatin1(linhas[i].mid(7, 1))));
        }
    }
    if (inicioLote >= 0)
        incompleto(QStringLiteral("O lote iniciado na linha %1 não tem trailer.").arg(inicioLote + 1));
    const qint64 quantidadeLotes = contagem(linhas.last(), 18, 6, n);
    const qint64 registros = contagem(linhas.last(), 24, 6, n);
    // With that single batch of 4 records, the file header and the file trailer, the last line
    // must count 1 batch and 6 records.
    if (quantidadeLotes != lotes || registros != n)
        incompleto(QStringLiteral("O trailer conta %1 lotes e %2 registros e o arquivo tem %3 lotes e %4 registros.")
                       .arg(quantidadeLotes).arg(registros).arg(lotes).arg(n));
}

} // namespace

void TRyBoleto::LerRetorno(QIODevice *stream)
{
    // Cleared before anything can fail, so an error never leaves the titles of an earlier file in
    // the list.
    ListadeBoletos.Clear();
    QString caminho;
    const records::RecordLines arquivo = records::readRecordLines(lerArquivoRetorno(*this, stream, caminho));
    const TRyLinhas &linhas = arquivo.lines;
    // Set before the layout reads the records, because their texts are decoded by it.
    CodificacaoRetorno = arquivo.encoding;
    if (linhas.isEmpty())
        throw Error(TextoMensagem(QStringLiteral("O Arquivo de Retorno:\n%1\nestá vazio.\n Não há dados para processar")
                                      .arg(caminho)));
    const QByteArray &primeira = linhas.first();
    QByteArray codigoBanco;
    if (primeira.size() == 240) {
        // Position 143 of a CNAB 240 header gives the direction, '2' being a return; the bank code
        // is its first three positions.
        if (primeira.at(142) != '2')
            throw Error(TextoMensagem(caminho + QStringLiteral("\nNão é um arquivo de Retorno de cobrança com layout CNAB240")));
        codigoBanco = primeira.left(3);
        // The same field drives MontaRemessa: after a return is read, the next remittance uses the
        // return's layout unless the caller sets it again.
        RyLayoutRemessa = TRyLayoutRemessa::Ryc240;
    } else if (primeira.size() == 400) {
        if (!primeira.startsWith("02RETORNO"))
            throw Error(TextoMensagem(caminho + QStringLiteral("\nNão é um arquivo de Retorno de cobrança com layout CNAB400")));
        // In the 400 header the bank code is at positions 77 to 79.
        codigoBanco = primeira.mid(76, 3);
        RyLayoutRemessa = TRyLayoutRemessa::Ryc400;
    } else {
        throw Error(TextoMensagem(caminho + QStringLiteral("\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400")));
    }
    // every record has the first one's length: a cut line would shift the fields read from it
    for (qsizetype i = 1; i < linhas.size(); ++i)
        if (linhas[i].size() != primeira.size())
            throw Error(TextoMensagem(QStringLiteral("Linha %1: o registro tem %2 posições; o arquivo pede %3.")
                                          .arg(i + 1).arg(linhas[i].size()).arg(primeira.size())));
    // a layout that prints another bank's number (Daycoval over Itau) reads files of its own code
    TRyTipoCobranca tipoDoArquivo{};
    const bool doProprioLayout = TipoCobrancaDoCodigo(codigoBanco.toInt(), tipoDoArquivo) &&
                                 tipoDoArquivo == banco_->TipoCobranca();
    if (!doProprioLayout && QString::fromLatin1(codigoBanco) != InteiroComZeros(banco_->Numero(), 3)) {
        if (!LeCedenteRetorno)
            throw Error(TextoMensagem(QStringLiteral("Arquivo de retorno de banco diferente do Cedente")));
        bool ok = false;
        const int codigo = codigoBanco.toInt(&ok);
        TRyTipoCobranca tipo{};
        if (!ok || !TipoCobrancaDoCodigo(codigo, tipo))
            throw Error(TextoMensagem(QStringLiteral("Erro ao configurar o tipo de cobrança.\nNúmero do Banco inválido: %1")
                                          .arg(QString::fromLatin1(codigoBanco))));
        // Destroys the current layout object, so BancoClass() is asked again below and no
        // reference to it may be held across this call. The engine stays on the file's bank
        // afterwards.
        banco_->SetTipoCobranca(tipo);
    }
    // Completeness is settled before the layout reads a single title.
    if (RyLayoutRemessa == TRyLayoutRemessa::Ryc240)
        confereTrailers240(linhas);
    else
        confereTrailer400(linhas);
    try {
        if (RyLayoutRemessa == TRyLayoutRemessa::Ryc240)
            banco_->BancoClass().LerRetorno240(linhas);
        else
            banco_->BancoClass().LerRetorno400(linhas);
    } catch (...) {
        // a file read halfway settles nothing
        ListadeBoletos.Clear();
        // The layout's own exception goes on unchanged. The layout type, the encoding and a bank
        // switched above are not put back.
        throw;
    }
}

} // namespace tarvo::collection::engine
