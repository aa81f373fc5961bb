/*
 * Ties the collection engine together: TRyBoleto owns the assignor, the bank and the title list,
 * and the parts keep a pointer back to it. The bank delegates format-specific work to a layout
 * object that SetTipoCobranca replaces. The assignor asks the bank for field widths whenever a
 * branch or account is set, so the bank type should be chosen before those setters run. Printing
 * passes through an attached TRyBoletoFCClass, linked in both directions but not owned.
 * MontaMensagemPadrao turns a title's dates and amounts into the Portuguese lines printed for the
 * payer.
 */
#include "collection/engine/ry_boleto.h"

#include "collection/engine/ry_banco_daycoval_itau.h"
#include "collection/engine/ry_banco_fidc_bradesco.h"
#include "collection/engine/ry_banco_santander.h"
#include "collection/engine/ry_boleto_fc_class.h"
#include "collection/engine/ry_boleto_utils.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/validators.h"
#include "framework/records/record_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace tarvo::collection::engine {

using namespace Qt::StringLiterals;

// --- assignor ---

QString TRyCedente::padToBankSize(const QString &valor, int tamanho) const
{
    // Brings a number to exactly tamanho digits, going through its value so that surplus leading
    // zeros disappear: for width 4, "123" and "00123" both give "0123". Text that is not a plain
    // number, and zero, are returned as they came. "12345" is too long for width 4 and is returned
    // trimmed, not cut.
    bool ok = false;
    const qint64 numero = valor.trimmed().toLongLong(&ok);
    if (!ok || numero == 0)
        return valor;
    // a longer number stays as typed: cut, it would be another branch or account, and the
    // barcode and the remittance refuse it
    const QString digitos = QString::number(numero);
    return TamanhoTexto(digitos) <= tamanho ? InteiroComZeros(numero, tamanho) : valor.trimmed();
}

// The width is the one the current bank reports at this moment; a later change of bank type does
// not pad the stored branch again.
void TRyCedente::SetAgencia(const QString &valor)
{
    agencia_ = padToBankSize(valor, boleto_->Banco().TamanhoAgencia());
}

void TRyCedente::SetConta(const QString &valor)
{
    conta_ = padToBankSize(valor, boleto_->Banco().TamanhoConta());
}

// TipoInscricao decides which document is expected, so it has to be set first. An empty value is
// accepted and clears the document; otherwise the stored one changes only after validation
// succeeds.
void TRyCedente::SetCNPJCPF(const QString &valor)
{
    if (valor.trimmed().isEmpty()) {
        cnpjcpf_ = valor;
        return;
    }
    QString numero = valor.trimmed();
    numero.remove(u'.').remove(u'/').remove(u'-');
    const bool cpf = TipoInscricao == TRyPessoa::RypFisica;
    // Restores leading zeros that were dropped, up to 11 digits for a CPF and 14 for a CNPJ. The
    // std::max keeps a longer number at its own length, leaving its refusal to the validation.
    numero = CompletaEsquerda(numero, std::max<int>(int(numero.size()), cpf ? 11 : 14), u'0');
    const QString invalido = cpf ? QStringLiteral("CPF inválido: %1") : QStringLiteral("CNPJ inválido: %1");
    QString tipo;
    try {
        // A conversion failure is reported as the engine's own Error, quoting the value as it was
        // typed rather than the padded one.
        tipo = ValidaCPFCNPJ(numero);
    } catch (const ConversionError &) {
        throw Error(TextoMensagem(invalido.arg(valor)));
    }
    // A number can be valid and still be of the wrong kind, such as a CNPJ given for a natural
    // person.
    if (tipo != (cpf ? u"F" : u"J"))
        throw Error(TextoMensagem(invalido.arg(valor)));
    // Stored with punctuation, so code that compares documents has to reduce them to digits first,
    // as LerRetorno400 does.
    cnpjcpf_ = FormataCPFCNPJ(numero);
}

// --- bank ---

TRyBanco::TRyBanco(TRyBoleto &boleto)
    : boleto_(&boleto), layout_(std::make_unique<TRyBancoClass>(*this))
{
}

TRyBanco::~TRyBanco() = default;

// Swaps the layout object, and with it goes everything stored on the old one, including the
// number, digit and name set through DefineBancoImpresso. A type without a case of its own gets
// the base TRyBancoClass.
void TRyBanco::SetTipoCobranca(TRyTipoCobranca tipo)
{
    layout_.reset();
    switch (tipo) {
    case TRyTipoCobranca::RycobSantander:
        layout_ = std::make_unique<TRyBancoSantander>(*this);
        break;
    case TRyTipoCobranca::cobDaycovalItau:
        layout_ = std::make_unique<TRyBancoDaycovalItau>(*this);
        break;
    case TRyTipoCobranca::cobFidcBradesco:
        layout_ = std::make_unique<TRyBancoFidcBradesco>(*this);
        break;
    default:
        layout_ = std::make_unique<TRyBancoClass>(*this);
        break;
    }
    tipo_ = tipo;
}

// The layout's default text is fetched on first use and kept. Setting an empty or all-blank text
// therefore brings the default back at the next read.
QString TRyBanco::LocalPagamento()
{
    if (localPagamento_.isEmpty())
        localPagamento_ = layout_->TextoLocalPagamento();
    return localPagamento_;
}

void TRyBanco::SetLocalPagamento(const QString &valor)
{
    // Only trailing white space is removed; leading spaces stay as part of the text.
    QString t = valor;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    localPagamento_ = t;
}

// Writes to the current layout object, so it has to come after SetTipoCobranca, which would
// replace that object.
void TRyBanco::DefineBancoImpresso(int numero, int digito, const QString &nome)
{
    layout_->Numero = numero;
    layout_->Digito = digito;
    layout_->Nome = nome;
}

// --- title list ---

int TListadeBoletos::IndexOf(const TRyTitulo &t) const
{
    // Compares addresses, not contents: two titles with equal data are different entries. Gives -1
    // for a title that is not in the list.
    for (size_t i = 0; i < titulos_.size(); ++i)
        if (titulos_[i].get() == &t)
            return int(i);
    return -1;
}

// The list takes ownership. Since it holds pointers, growing it moves the pointers and not the
// titles, and the returned reference stays valid until the title is removed.
TRyTitulo &TListadeBoletos::Add(std::unique_ptr<TRyTitulo> t)
{
    titulos_.push_back(std::move(t));
    return *titulos_.back();
}

// --- engine ---

TRyBoleto::TRyBoleto()
    : cedente_(std::make_unique<TRyCedente>(*this)), banco_(std::make_unique<TRyBanco>(*this))
{
}

TRyBoleto::~TRyBoleto()
{
    // The printer is not owned and may outlive the engine, so its pointer back is cleared first.
    // The titles go next, while the assignor and the bank they can reach through the engine still
    // exist.
    SetRyBoletoFC(nullptr);
    ListadeBoletos.Clear();
}

// Keeps the link one to one. The engine's old printer is released, then the new printer's former
// engine lets go of it, and only then are both sides joined, so no pointer to a former partner
// remains. Passing nullptr just detaches.
void TRyBoleto::SetRyBoletoFC(TRyBoletoFCClass *printer)
{
    if (printer == boletoFC_)
        return;
    if (boletoFC_)
        boletoFC_->boleto_ = nullptr;
    if (printer && printer->boleto_ && printer->boleto_ != this)
        printer->boleto_->boletoFC_ = nullptr;
    boletoFC_ = printer;
    if (printer)
        printer->boleto_ = this;
}

TRyTitulo &TRyBoleto::AdicionaTitulo()
{
    return ListadeBoletos.Add(std::make_unique<TRyTitulo>(*this));
}

void TRyBoleto::ChecaDadosCedente()
{
    const TRyCedente &c = *cedente_;
    // The check digits of branch and account are required for every collection type except
    // RycobBanestes.
    const bool digitosOpcionais = banco_->TipoCobranca() == TRyTipoCobranca::RycobBanestes;
    if (c.Nome.isEmpty() || c.Conta().isEmpty() || c.Agencia().isEmpty() ||
        (!digitosOpcionais && (c.ContaDigito.isEmpty() || c.AgenciaDigito.isEmpty())))
        throw Error(TextoMensagem(QStringLiteral("Informações do Cedente incompletas")));
}

void TRyBoleto::Imprimir()
{
    if (!boletoFC_)
        throw Error(TextoMensagem(QStringLiteral("Nenhum componente \"RyBoletoFC\" associado")));
    if (banco_->Numero() == 0)
        throw Error(TextoMensagem(QStringLiteral("Banco não definido, impossivel listar boleto")));
    ChecaDadosCedente();
    boletoFC_->Imprimir();
}

void TRyBoleto::GerarPDF()
{
    if (!boletoFC_)
        throw Error(TextoMensagem(QStringLiteral("Nenhum componente \"RyBoletoFC\" associado")));
    ChecaDadosCedente();
    boletoFC_->GerarPDF();
}

namespace {

// Cents straight from the exact ten-thousandths, half up and grouped by thousands as
// formatFloat writes them: a remittance writes these for every title, and the general mask
// formatter was most of their cost.
QString valorMensagem(Currency valor)
{
    // The rounding below adds half a cent and divides, which rounds half up only for values that
    // are not negative; the others take the general formatter.
    if (valor.raw < 0)
        return QStringLiteral("R$ ") + formatFloat(valor.toDouble(), 2);
    // A value of 12.3450 has raw 123450; adding 50 and dividing by 100 gives 1235 cents, written
    // as "R$ 12,35".
    const qint64 centavos = (valor.raw + 50) / 100;
    // the whole reais' digits, units first
    char16_t digitos[24];
    int n = 0;
    // The n == 0 test makes the loop run at least once, so an amount below one real still gets its
    // "0" before the comma.
    for (qint64 inteiro = centavos / 100; n == 0 || inteiro != 0; inteiro /= 10)
        digitos[n++] = char16_t(u'0' + inteiro % 10);
    char16_t texto[48] = {u'R', u'$', u' '};
    int t = 3;
    // The digits were stored units first, so they are written from the end. A dot follows when the
    // number of digits left is a multiple of three: 1234567 comes out as "1.234.567".
    for (int i = n - 1; i >= 0; --i) {
        texto[t++] = digitos[i];
        if (i > 0 && i % 3 == 0)
            texto[t++] = u'.';
    }
    texto[t++] = u',';
    texto[t++] = char16_t(u'0' + centavos % 100 / 10);
    texto[t++] = char16_t(u'0' + centavos % 10);
    return QString(reinterpret_cast<const QChar *>(texto), t);
}
// "dd/MM/yyyy" written digit by digit, as the messages of every title have two or three dates.
QString dataMensagem(const QDate &d)
{
    // The digit arithmetic below assumes a four-digit year. Other dates go to QDate, which gives
    // an empty string for an invalid one.
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    const auto digito = [](int n) { return QChar(u'0' + n); };
    const int ano = d.year();
    const QChar texto[] = {digito(d.day() / 10), digito(d.day() % 10), u'/',
                           digito(d.month() / 10), digito(d.month() % 10), u'/',
                           digito(ano / 1000), digito(ano / 100 % 10), digito(ano / 10 % 10),
                           digito(ano % 10)};
    return QString(texto, 10);
}

} // namespace

// Appends to linhas, keeping what is already there, in the order protest, abatement, discount,
// interest and fine. Each line appears only if the title has the matching date or a value other
// than zero.
void TRyBoleto::MontaMensagemPadrao(const TRyTitulo &t, QStringList &linhas) const
{
    if (!ImprimirMensagemPadrao)
        return;
    if (t.DataProtesto.isValid()) {
        const qint64 n = DiasEntreDatas(t.DataProtesto, t.Vencimento);
        // put together rather than through arg(): the engine writes these for every title
        linhas << (t.ProtestoDiasUteis
                       ? u"Protestar no "_s + QString::number(n) + u" dia útil após o vencimento"_s
                       : u"Protestar em "_s + QString::number(n) +
                             u" dias corridos após o vencimento"_s);
    }
    // Without a valid abatement date the due date is the limit shown.
    if (!t.ValorAbatimento.isZero())
        linhas << QStringLiteral("Conceder abatimento de %1 para pagamento ate %2")
                      .arg(valorMensagem(t.ValorAbatimento),
                           dataMensagem(t.DataAbatimento.isValid() ? t.DataAbatimento : t.Vencimento));
    // The date changes the meaning of the line: with one the discount holds until that day,
    // without one it is granted for each day of early payment.
    if (!t.ValorDesconto.isZero())
        linhas << (t.DataDesconto.isValid()
                       ? QStringLiteral("Conceder desconto de %1 para pagamento até %2")
                             .arg(valorMensagem(t.ValorDesconto), dataMensagem(t.DataDesconto))
                       : QStringLiteral("Conceder desconto de %1 por dia de antecipaçao")
                             .arg(valorMensagem(t.ValorDesconto)));
    // interest and fine start the day after the due date when given as the due date itself
    const QDate aPartir = t.DataMoraJuros == t.Vencimento ? t.DataMoraJuros.addDays(1) : t.DataMoraJuros;
    if (!t.ValorMoraJuros.isZero()) {
        // With CodigoMora "2" the amount in ValorMoraJuros is itself a percentage and is printed
        // with a percent sign; otherwise it is money per day.
        const QString taxa = t.CodigoMora == u"2" ? floatToText(t.ValorMoraJuros.toDouble()) + u'%'
                                                  : valorMensagem(t.ValorMoraJuros);
        linhas << (t.DataMoraJuros.isValid()
                       ? u"Cobrar juros de "_s + taxa + u" por dia de atraso para pagamento a partir de "_s +
                             dataMensagem(aPartir)
                       : u"Cobrar juros de "_s + taxa + u" por dia de atraso"_s);
    }
    if (t.PercentualMulta != 0) {
        // With MultaValorFixo the field PercentualMulta holds the amount itself. Otherwise it is a
        // percentage of the title: 2 on 200.00 gives 4.00, printed as "R$ 4,00".
        const Currency multa = t.MultaValorFixo
                                   ? Currency::fromDouble(t.PercentualMulta)
                                   : Currency::fromDouble(t.ValorDocumento.toDouble() * t.PercentualMulta / 100);
        // The fine has no date of its own here and starts on the same day as the interest; without
        // an interest date the text just says after the due date.
        linhas << (t.DataMoraJuros.isValid()
                       ? u"Cobrar Multa de "_s + valorMensagem(multa) + u" a partir "_s + dataMensagem(aPartir)
                       : QStringLiteral("Cobrar Multa de %1 após o vencimento.").arg(valorMensagem(multa)));
    }
}

} // namespace tarvo::collection::engine
