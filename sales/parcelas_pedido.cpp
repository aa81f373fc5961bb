/*
 * Builds and checks the instalment rows of an order inside a dataset, without saving them. Two
 * generators, one from a payment condition and one from the dialog's typed fields, share the same
 * sequence: compute all due dates into a list, empty the dataset through PreparaParcelasPedido,
 * then append one row per date. ValidaParcelasPedido later walks those rows, which may have been
 * edited meanwhile, and also copies the first due date into the order header.
 */
#include "sales/parcelas_pedido.h"

#include "commercial/payment_terms.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "receivables/titulo_pedido.h"

#include <QDateTime>

namespace tarvo::sales {

namespace {

// The literals hold accented Portuguese, so they are decoded as UTF-8; a Latin-1 reading would
// split the "ú" of "múltiplo" into two characters.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A typed whole number; a blank text is "empty", anything unreadable counts as 0.
struct Numero {
    // The defaults describe a blank field, so numero can return {} for one. Code that reads valor
    // alone sees a blank as 0.
    bool vazio = true;
    int valor = 0;
};

// Surrounding blanks are ignored: " 30 " gives 30. "abc", "12.5" and a number too large for int
// give 0 with vazio false, so the tests for "greater than zero" refuse them with that message
// instead of the one for a blank field.
Numero numero(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    return {false, t.toInt()};
}

// Stores the due date as midnight of that day, or as NULL when the date is invalid, so a date that
// could not be computed stays visible as missing and ValidaParcelasPedido refuses it.
void adicionaParcela(db::Dataset &parcelas, int parcela, const QDate &vencimento)
{
    parcelas.Append();
    parcelas.FieldByName(text("PARCELA")).SetValue(parcela);
    parcelas.FieldByName(text("DT_VENCTO"))
        .SetValue(vencimento.isValid() ? QVariant(vencimento.startOfDay()) : QVariant());
    parcelas.Post();
}

} // namespace

void PreparaParcelasPedido(db::Dataset &parcelas)
{
    if (!parcelas.Active()) {
        // No order has company 0: the structure comes without rows.
        parcelas.ParamByName(text("COD_EMP")).SetValue(0);
        parcelas.ParamByName(text("COD_PED")).SetValue(0);
        parcelas.Open();
    }
    parcelas.CheckBrowseMode();
    parcelas.EmptyDataSet();
}

// The returned number is read from TCPG, not counted from the rows created. The list of dates runs
// parallel to plano.parcelas, so both loops must keep the same order.
int GeraParcelasCondicaoPagamento(db::Database &db, db::Dataset &parcelas, int empresa,
                                  int condicao, const QDate &base)
{
    // The plan refuses a term whose shares exceed 100 %; every due date is computed before the
    // rows change, so a refusal or a failure keeps the old ones.
    const commercial::PlanoCondicao plano = commercial::LePlanoCondicao(db, empresa, condicao);
    QList<QDate> vencimentos;
    for (const commercial::ParcelaCondicao &p : plano.parcelas)
        vencimentos << receivables::RetornaVencimento(db, base, plano.tipoVencimento, p.parcela,
                                                      p.intervalo, p.diaSemanaVenc, p.diaFixoVenc);
    const int quantidade =
        db.scalar(text("SELECT PARCELAS FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"),
                  {empresa, condicao})
            .toInt();
    PreparaParcelasPedido(parcelas);
    for (std::size_t i = 0; i < plano.parcelas.size(); ++i)
        adicionaParcela(parcelas, plano.parcelas[i].parcela, vencimentos.at(qsizetype(i)));
    // Appending leaves the cursor on the last row; callers get the dataset on the first
    // instalment.
    parcelas.First();
    return quantidade;
}

// Stops at the first fault, so the order of the tests decides which message appears: the quantity
// first, then the fields the chosen type uses. The fixed-day type does not look at the interval at
// all.
RecusaParcelas ValidaCamposParcelas(const CamposParcelas &campos)
{
    const auto recusa = [](RecusaParcelas::Campo campo, const char *mensagem) {
        return RecusaParcelas{campo, text(mensagem)};
    };
    const Numero quantidade = numero(campos.quantidade);
    if (quantidade.vazio || quantidade.valor <= 0)
        return recusa(RecusaParcelas::Quantidade, "Informe a quantidade de parcelas.");
    const Numero intervalo = numero(campos.intervalo);
    switch (campos.tipo) {
    case CamposParcelas::Intervalo:
        if (intervalo.vazio)
            return recusa(RecusaParcelas::Intervalo, "Informe o intervalo em dias.");
        if (intervalo.valor <= 0)
            return recusa(RecusaParcelas::Intervalo,
                          "O intervalo em dias deve ser maior que zero.");
        break;
    case CamposParcelas::DiaSemana:
        // A blank interval counts as 0 and passes this test, since 0 % 7 is 0, and so gets its own
        // message next. 10 is refused here (remainder 3), 14 passes all three tests, and -7 passes
        // this one but falls at the last.
        if (intervalo.valor % 7 != 0)
            return recusa(RecusaParcelas::Intervalo,
                          "Intervalo de dias para vencimento baseado no dia da semana deve ser "
                          "múltiplo de 7!");
        if (intervalo.vazio)
            return recusa(RecusaParcelas::Intervalo,
                          "Informe o intervalo em dias para o correto posicionamento da semana "
                          "para o vencimento.");
        if (intervalo.valor <= 0)
            return recusa(RecusaParcelas::Intervalo,
                          "O intervalo em dias deve ser maior que zero.");
        break;
    case CamposParcelas::DiaFixo: {
        const Numero dia = numero(campos.diaFixo);
        if (dia.vazio)
            return recusa(RecusaParcelas::DiaFixo, "Informe o dia fixo.");
        if (dia.valor <= 0)
            return recusa(RecusaParcelas::DiaFixo, "Dia Fixo deve ser maior que zero.");
        if (dia.valor > 31)
            return recusa(RecusaParcelas::DiaFixo, "Dia Fixo deve ser indicado como 31 no máximo.");
        break;
    }
    default:
        break;
    }
    return {};
}

RecusaParcelas CriaParcelasPedido(db::Database &db, db::Dataset &parcelas,
                                  const CamposParcelas &campos, const QDate &base)
{
    if (RecusaParcelas recusa = ValidaCamposParcelas(campos))
        return recusa;
    const int quantidade = numero(campos.quantidade).valor;
    const int intervalo = numero(campos.intervalo).valor;
    const int diaFixo = numero(campos.diaFixo).valor;
    // Turns the list index into the weekday number: 0 becomes 2 and 4, the Friday, becomes 6.
    const int diaSemana = campos.diaSemana + 2;
    // Every due date is computed before the rows change, so a failure keeps the old ones.
    QList<QDate> vencimentos;
    // Every date counts from the same base, not from the previous instalment: an interval of 30
    // with three instalments asks for 30, 60 and 90 days.
    for (int i = 1; i <= quantidade; ++i)
        vencimentos << receivables::RetornaVencimento(db, base, campos.tipo, i, intervalo * i,
                                                      diaSemana, diaFixo);
    PreparaParcelasPedido(parcelas);
    for (int i = 1; i <= quantidade; ++i)
        adicionaParcela(parcelas, i, vencimentos.at(i - 1));
    parcelas.First();
    return {};
}

// More than a check: it changes the header's DT_VECTO and moves the instalment cursor. A closed or
// empty dataset counts as valid and leaves the header as it is.
QString ValidaParcelasPedido(db::Dataset &parcelas, db::Dataset &pedido, const QDate &hoje)
{
    if (!parcelas.Active())
        return {};
    parcelas.CheckBrowseMode();
    if (parcelas.IsEmpty())
        return {};
    const db::Bookmark volta = parcelas.GetBookmark();
    parcelas.First();
    const QVariant primeiro = parcelas.FieldByName(text("DT_VENCTO")).Value();
    // A header already being edited or inserted keeps its state. The change is not posted here;
    // that stays with the caller.
    if (pedido.State() == db::DatasetState::Browse)
        pedido.Edit();
    pedido.FieldByName(text("DT_VECTO")).SetValue(primeiro);

    QString falha;
    QDate anterior;
    for (int i = 1; !parcelas.Eof(); parcelas.Next(), ++i) {
        const int numero = parcelas.FieldByName(text("PARCELA")).AsInteger();
        // Rows are checked in dataset order, so numbers 1, 3 fail at the second row, and so do 1,
        // 1.
        if (numero != i) {
            falha = text("Sequência do número da parcela incondizente, por favor ajuste.");
            break;
        }
        // A missing due date counts as before any other.
        const db::Field &campo = parcelas.FieldByName(text("DT_VENCTO"));
        const QDate vencimento = campo.IsNull() ? QDate() : campo.AsDateTime().date();
        // The first instalment may fall due today; later ones must be strictly after the one
        // before, so two equal dates are refused.
        if (i == 1 && (!vencimento.isValid() || vencimento < hoje)) {
            falha = text("A parcela de número %1 tem vencimento menor que hoje.").arg(numero);
            break;
        }
        if (i > 1 && (!vencimento.isValid() || vencimento <= anterior)) {
            falha = text("A parcela de número %1 tem vencimento menor ou igual a anterior.")
                        .arg(numero);
            break;
        }
        anterior = vencimento;
    }
    // After a fault the cursor stays on the row that caused it; only a successful check returns to
    // the row the user was on.
    if (falha.isEmpty() && parcelas.BookmarkValid(volta))
        parcelas.GotoBookmark(volta);
    return falha;
}

} // namespace tarvo::sales
