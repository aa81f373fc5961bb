#pragma once

// Santander CNAB 400 return files for tests, built from a remittance the own engine wrote: the
// bank answers each remitted title with an occurrence ("06" paid, "02" entry confirmed...), the
// amounts and dates the test gives.
//
//     auto titulos = TitulosDaRemessaSantander400(bytesDaRemessa);
//     for (auto &t : titulos) t.valorRecebido = t.valorDocumento;
//     const QByteArray retorno = RetornoSantander400(cedente, QDate(2027, 1, 15), titulos);

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::collection::testing {

struct TituloRetornoSantander {
    QString seuNumero;   // as remitted (positions 38-62)
    QString nossoNumero; // the 7 digits and the check digit, as remitted
    QDate vencimento;
    double valorDocumento = 0;
    int ocorrencia = 6; // "06": paid
    QDate dataOcorrencia;
    QDate dataCredito;
    double valorRecebido = 0;
    double juros = 0;
    double desconto = 0;
    double tarifa = 0;
    QString nomeSacado;
};

// The assignor as the capture's engine is set up (its CNPJ, branch and account are checked).
struct CedenteRetornoSantander {
    QString nome;
    QString cnpj;    // digits
    QString agencia; // 4 digits
    QString conta;   // the account with its last digit, as the portfolio keeps it
    QString contaDigito;
};

namespace detail {

inline void poe(QByteArray &linha, int posicao, const QByteArray &texto)
{
    linha.replace(posicao - 1, texto.size(), texto);
}

inline QByteArray numero(qint64 valor, int tamanho)
{
    return QByteArray::number(valor).rightJustified(tamanho, '0');
}

inline QByteArray centavos(double valor, int tamanho)
{
    return numero(qRound64(valor * 100), tamanho);
}

inline QByteArray data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")).toLatin1() : QByteArray("000000");
}

inline QByteArray texto(const QString &t, int tamanho)
{
    return t.toLatin1().left(tamanho).leftJustified(tamanho, ' ');
}

} // namespace detail

// The titles of the detail records ('1') of a Santander 400 remittance.
inline QList<TituloRetornoSantander> TitulosDaRemessaSantander400(const QByteArray &remessa)
{
    QList<TituloRetornoSantander> out;
    for (QByteArray linha : remessa.split('\n')) {
        linha = linha.trimmed().isEmpty() ? QByteArray() : linha.left(400);
        if (linha.size() != 400 || linha.at(0) != '1')
            continue;
        TituloRetornoSantander t;
        t.seuNumero = QString::fromLatin1(linha.mid(37, 25)).trimmed();
        t.nossoNumero = QString::fromLatin1(linha.mid(62, 8));
        t.vencimento =
            QDate::fromString(QString::fromLatin1(linha.mid(120, 6)), QStringLiteral("ddMMyy"))
                .addYears(100);
        t.valorDocumento = linha.mid(126, 13).toLongLong() / 100.0;
        t.nomeSacado = QString::fromLatin1(linha.mid(234, 40)).trimmed();
        out << t;
    }
    return out;
}

// Header, one detail per title and the trailer, each line ended by CR LF.
inline QByteArray RetornoSantander400(const CedenteRetornoSantander &c, const QDate &data,
                                      const QList<TituloRetornoSantander> &titulos)
{
    using namespace detail;
    QByteArray out;
    QByteArray h(400, ' ');
    poe(h, 1, "02RETORNO01COBRANCA");
    poe(h, 47, texto(c.nome, 30));
    poe(h, 77, "033SANTANDER");
    poe(h, 95, detail::data(data));
    poe(h, 395, numero(1, 6));
    out += h + "\r\n";
    int sequencia = 1;
    for (const TituloRetornoSantander &t : titulos) {
        QByteArray d(400, ' ');
        poe(d, 1, "102");
        poe(d, 4, c.cnpj.toLatin1().rightJustified(14, '0'));
        poe(d, 18, c.agencia.toLatin1().rightJustified(4, '0'));
        poe(d, 22, c.conta.toLatin1().chopped(1).right(8).rightJustified(8, '0'));
        poe(d, 38, texto(t.seuNumero, 25));
        poe(d, 63, texto(t.nossoNumero, 8));
        poe(d, 108, "5");
        poe(d, 109, numero(t.ocorrencia, 2));
        poe(d, 111, detail::data(t.dataOcorrencia));
        poe(d, 117, texto(t.seuNumero, 10));
        poe(d, 135, "00");
        poe(d, 147, detail::data(t.vencimento));
        poe(d, 153, centavos(t.valorDocumento, 13));
        poe(d, 174, "01");
        poe(d, 176, centavos(t.tarifa, 13));
        poe(d, 189, centavos(0, 13));
        poe(d, 202, centavos(t.juros, 13));
        poe(d, 215, centavos(0, 13));
        poe(d, 228, centavos(0, 13));
        poe(d, 241, centavos(t.desconto, 13));
        poe(d, 254, centavos(t.valorRecebido, 13));
        poe(d, 267, centavos(0, 13));
        poe(d, 280, centavos(0, 13));
        poe(d, 294, "N");
        poe(d, 296, detail::data(t.dataCredito));
        poe(d, 302, texto(t.nomeSacado, 36));
        poe(d, 384, c.conta.right(1).toLatin1());
        poe(d, 385, texto(c.contaDigito, 1));
        poe(d, 395, numero(++sequencia, 6));
        out += d + "\r\n";
    }
    QByteArray trailer(400, '0');
    poe(trailer, 1, "9");
    poe(trailer, 395, numero(++sequencia, 6));
    out += trailer + "\r\n";
    return out;
}

} // namespace tarvo::collection::testing
