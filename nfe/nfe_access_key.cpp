/*
 * Builds, splits and checks the fixed-width digit strings of an NF-e: the 44-digit access key and
 * the 36-digit contingency barcode. Both builders pass their parts through campo, which pads or
 * refuses them, join them in layout order and append the digit from DigitoModulo11. Nothing here
 * keeps state between calls.
 */
#include "nfe/nfe_access_key.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"

#include <QRandomGenerator>

#include <cmath>

namespace tarvo::nfe {

namespace {

// Compares with ASCII 0 to 9, since QChar::isDigit would also accept digits of other scripts.
// Empty text is refused, so a missing field cannot turn into a run of zeros.
bool soDigitos(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Pads on the left and never cuts: with width 3, "7" gives "007" and "1234" throws. `name` only
// labels the error.
QString campo(const QString &value, int width, const char *name)
{
    const QString v = value.trimmed();
    if (!soDigitos(v) || v.size() > width)
        throw Error(QStringLiteral("Valor inválido para ") + QLatin1String(name) +
                    QStringLiteral(" da chave de acesso: \"") + v + QStringLiteral("\"."));
    return v.rightJustified(width, QLatin1Char('0'));
}

// The fields' widths, in the key's order.
enum Largura { kUF = 2, kAno = 2, kMes = 2, kCnpj = 14, kModelo = 2, kSerie = 3, kNumero = 9,
               kTipo = 1, kCNF = 8, kDV = 1 };

} // namespace

// For "261" the sum is 1*2 + 6*3 + 2*4 = 28, the remainder 6 and the digit 5. The text must be
// digits already, as digitValue gives -1 for other characters.
int DigitoModulo11(const QString &digits)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        soma += digits.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

ChaveAcessoNFe MontaChaveAcessoNFe(const QString &cUF, const QString &ano, const QString &mes,
                                   const QString &cnpj, const QString &modelo, const QString &serie,
                                   const QString &numero, const QString &tipoEmissao,
                                   const QString &cNF)
{
    ChaveAcessoNFe out;
    out.cNF = campo(cNF, kCNF, "cNF");
    const QString base = campo(cUF, kUF, "cUF") + campo(ano, kAno, "ano") +
                         campo(mes, kMes, "mês") + campo(cnpj, kCnpj, "CNPJ") +
                         campo(modelo, kModelo, "modelo") + campo(serie, kSerie, "série") +
                         campo(numero, kNumero, "número") +
                         campo(tipoEmissao, kTipo, "tipo de emissão") + out.cNF;
    out.cDV = DigitoModulo11(base);
    out.chave = base + QString::number(out.cDV);
    return out;
}

PartesChaveAcessoNFe PartesDaChaveAcessoNFe(const QString &chave)
{
    // `pos` moves on with each call, so the calls below must stay in the key's order.
    qsizetype pos = 0;
    const auto parte = [&chave, &pos](int largura) {
        const QString p = chave.mid(pos, largura);
        pos += largura;
        return p;
    };
    PartesChaveAcessoNFe p;
    p.cUF = parte(kUF);
    p.ano = parte(kAno);
    p.mes = parte(kMes);
    p.cnpj = parte(kCnpj);
    p.modelo = parte(kModelo);
    p.serie = parte(kSerie);
    p.numero = parte(kNumero);
    p.tipoEmissao = parte(kTipo);
    p.cNF = parte(kCNF);
    p.cDV = parte(kDV);
    return p;
}

ChaveAcessoNFe MontaChaveAcessoNFe(const PartesChaveAcessoNFe &p)
{
    // p.cDV is left out because the digit is computed anew.
    return MontaChaveAcessoNFe(p.cUF, p.ano, p.mes, p.cnpj, p.modelo, p.serie, p.numero,
                               p.tipoEmissao, p.cNF);
}

QString SorteiaCodigoNumericoNFe(const QString &numero)
{
    // A nine-digit number is compared by its last eight digits: "123456789" forbids "23456789".
    const QString proibido = numero.trimmed().rightJustified(8, QLatin1Char('0')).right(8);
    for (;;) {
        const QString c = QString::number(QRandomGenerator::global()->bounded(100000000))
                              .rightJustified(8, QLatin1Char('0'));
        if (c != proibido)
            return c;
    }
}

QString CodigoBarrasContingenciaNFe(const QString &cUF, int tipoEmissao, const QString &cnpj,
                                    double total, int icmsProprio, int icmsST, const QDate &emissao)
{
    // The upper limit is the largest value that fills 14 digits; one cent more would widen the
    // code.
    const qint64 cents = EmCentavos(total);
    if (cents < 0 || cents > 99999999999999LL)
        throw Error(QStringLiteral("Valor da nota fora do intervalo do código de barras."));
    if (!emissao.isValid())
        throw Error(QStringLiteral("Data de emissão inválida para o código de barras."));
    // These parts add up to 35 digits and the check digit makes 36. Day 5 enters as "05".
    const QString base = campo(cUF, 2, "cUF") + campo(QString::number(tipoEmissao), 1, "tpEmis") +
                         campo(cnpj, 14, "CNPJ") +
                         QString::number(qint64(cents)).rightJustified(14, QLatin1Char('0')) +
                         campo(QString::number(icmsProprio), 1, "ICMS próprio") +
                         campo(QString::number(icmsST), 1, "ICMS ST") +
                         QString::number(emissao.day()).rightJustified(2, QLatin1Char('0'));
    return base + QString::number(DigitoModulo11(base));
}

} // namespace tarvo::nfe
