#include "collection/engine/ry_boleto_utils.h"

#include "framework/core/errors.h"
#include "framework/core/number_text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace tarvo::collection::engine {

QString TextoMensagem(const QString &texto) { return texto; }

bool CaractereNoConjunto(QChar c, const ConjuntoCaracteres &conjunto)
{
    const unsigned n = c.unicode();
    if (n > 255)
        return false;
    return (conjunto[n / 32] >> (n % 32)) & 1u;
}

int TamanhoTexto(const QString &texto) { return int(texto.size()); }

QString CompletaDireita(const QString &texto, int tamanho, QChar preenchimento)
{
    if (tamanho <= 0)
        return {};
    const int n = TamanhoTexto(texto);
    if (n < tamanho)
        return texto + QString(tamanho - n, preenchimento);
    return texto.left(tamanho);
}

QString CompletaEsquerda(const QString &texto, int tamanho, QChar preenchimento)
{
    if (tamanho <= 0)
        return {};
    const int n = TamanhoTexto(texto);
    if (n < tamanho)
        return QString(tamanho - n, preenchimento) + texto;
    return texto.left(tamanho);
}

QString CompletaZerosEsquerda(const QString &texto, int tamanho)
{
    return CompletaEsquerda(texto.trimmed(), tamanho, u'0');
}

QString InteiroComZeros(qint64 valor, int tamanho)
{
    return CompletaZerosEsquerda(QString::number(valor), tamanho);
}

namespace {

// Reads `count` digits at `at`; false when any is not a digit.
bool lerDigitos(const QString &t, qsizetype &at, int count, int &out)
{
    out = 0;
    for (int i = 0; i < count; ++i, ++at) {
        if (at >= t.size() || !t[at].isDigit())
            return false;
        out = out * 10 + t[at].digitValue();
    }
    return true;
}

bool lerHora(const QString &resto, QTime &hora)
{
    if (resto.isEmpty()) {
        hora = QTime(0, 0);
        return true;
    }
    for (const QString &f : {QStringLiteral("h:mm:ss"), QStringLiteral("h:mm")}) {
        hora = QTime::fromString(resto, f);
        if (hora.isValid())
            return true;
    }
    return false;
}

} // namespace

QDateTime TextoParaDataHora(const QString &texto, const QString &formato)
{
    if (texto.isEmpty() || texto == u"0")
        return {};
    const QString t = texto.trimmed();
    const QString padrao = (formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : formato).toLower();
    int dia = 0, mes = 0, ano = 0;
    bool ok = true;
    qsizetype at = 0;
    for (qsizetype i = 0; i < padrao.size() && ok;) {
        const QStringView resto = QStringView(padrao).mid(i);
        if (resto.startsWith(u"yyyy")) {
            ok = lerDigitos(t, at, 4, ano);
            i += 4;
        } else if (resto.startsWith(u"yy")) {
            ok = lerDigitos(t, at, 2, ano);
            ano += ano < 50 ? 2000 : 1900; // the platform's two-digit year window
            i += 2;
        } else if (resto.startsWith(u"dd") || resto.startsWith(u"mm")) {
            int v = 0;
            ok = lerDigitos(t, at, 2, v);
            (resto[0] == u'd' ? dia : mes) = v;
            i += 2;
        } else {
            // a separator of the pattern must be the text's separator too
            ok = at < t.size() && !t[at].isDigit();
            ++at;
            ++i;
        }
    }
    QTime hora;
    const QDate data(ano, mes, dia);
    if (!ok || !data.isValid() || !lerHora(t.mid(at).trimmed(), hora))
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return QDateTime(data, hora);
}

QDateTime TextoParaDataHoraPadrao(const QString &texto, const QString &formato,
                                  const QDateTime &padrao)
{
    if (texto.isEmpty())
        return padrao;
    try {
        return TextoParaDataHora(texto, formato);
    } catch (const ConversionError &) {
        return padrao;
    }
}

bool CaractereDigito(QChar c)
{
    static constexpr ConjuntoCaracteres digitos{0, 0x03FF0000u, 0, 0, 0, 0, 0, 0};
    return CaractereNoConjunto(c, digitos);
}

bool TextoSoDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (!CaractereDigito(c))
            return false;
    return true;
}

QString SomenteDigitos(const QString &texto)
{
    // a text of digits only (most documents and postal codes) is its own answer
    if (std::all_of(texto.begin(), texto.end(), CaractereDigito))
        return texto;
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto)
        if (CaractereDigito(c))
            out += c;
    return out;
}

bool TextoVazio(const QString &texto) { return texto.isEmpty(); }

bool ExisteArquivoMascara(const QString &mascara)
{
    const QFileInfo info(mascara);
    const QDir pasta = info.dir();
    if (!pasta.exists())
        return false;
    const QStringList nomes = pasta.entryList({info.fileName()},
                                              QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot);
    return !nomes.isEmpty();
}

QString CaminhoComBarra(const QString &caminho)
{
    QString t = caminho.trimmed();
    if (!t.isEmpty() && !t.endsWith(u'\\'))
        t += u'\\';
    return t;
}

QString CaminhoSemBarra(const QString &caminho)
{
    QString t = caminho.trimmed();
    while (!t.isEmpty() && (t.endsWith(u'\\') || t.endsWith(u'/')))
        t.chop(1);
    return t;
}

QString Brancos(int quantidade) { return quantidade > 0 ? QString(quantidade, u' ') : QString(); }

bool TextoNaLista(const QString &texto, const QStringList &lista)
{
    return lista.contains(texto, Qt::CaseSensitive);
}

double TextoParaNumeroPadrao(const QString &texto, double padrao)
{
    try {
        return TextoParaValor(texto);
    } catch (const ConversionError &) {
        return padrao;
    }
}

double DiferencaAbsoluta(double a, double b) { return std::fabs(a - b); }

double IntervaloDias(const QDateTime &a, const QDateTime &b)
{
    const auto ms = [](const QDateTime &d) { return d.isValid() ? double(d.toMSecsSinceEpoch()) : 0.0; };
    return DiferencaAbsoluta(ms(a), ms(b)) / 86400000.0;
}

qint64 DiasEntreDatas(const QDateTime &a, const QDateTime &b)
{
    return qint64(std::trunc(IntervaloDias(a, b)));
}

qint64 DiasEntreDatas(const QDate &a, const QDate &b)
{
    if (!a.isValid() || !b.isValid())
        return 0;
    return std::abs(a.daysTo(b));
}

} // namespace tarvo::collection::engine
