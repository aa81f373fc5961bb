/*
 * Captures bank returns made of 400-position records and settles the boletos they pay. The bytes
 * are split into lines and checked as a whole (header, sequence, trailer) before the records
 * become titles, so a damaged file stops the run before any write. CapturaLiquidacoes checks the
 * user's right, reads the portfolio, parses the file, hands its titles to the shared capture loop
 * and then renames it. BaixaParcelasRetorno settles a single title through the Captura struct:
 * lock and check the boleto, mark it paid, spread the payment, settle each instalment. Amounts are
 * compared as whole cents and leave as reais.
 */
#include "collection/captura_liquidacao.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "framework/records/record_reader.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "collection/captura_retorno.h"
#include "collection/emissao_boleto.h"
#include "collection/liquidacao_retorno.h"
#include "receivables/receivables_menu.h"
#include "receivables/settlement_work_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using namespace records;

// One detail record as the bank's table reads it, money in cents.
struct RegistroLiquidacao {
    int linha = 0;
    // The key looked up in NOSSONUMERO; it stays 0 for a bank that has no detail layout.
    qint64 boleto = 0;
    QString cedente; // the assignor field as the bank's check compares it, empty: none
    QString ocorrencia;
    QDate dataOcorrencia, dataCredito, vencimento;
    // Whole cents make the comparisons with the boleto, the instalments and the trailer exact,
    // which doubles would not.
    qint64 valorTitulo = 0, desconto = 0, pago = 0, juros = 0;
    QString bancoCobrador, agenciaCobradora;
    // Read only from the layout whose assignor is its Inscricao; for the other banks these three
    // stay empty.
    QString idLiqExtrato, tipoLiquidacao, origemTarifa;
};

// 12345 cents become 123.45. Use it only on the way out, for titles, messages and bound values;
// sums and comparisons belong in cents.
double reais(qint64 c) { return double(c) / 100.0; }

// Puts a record into the title type the capture loop takes. registroDe is its inverse, so a field
// added to one must be added to the other or it is lost between the reading and the settlement.
collection::TituloRetornoMotor tituloDe(const RegistroLiquidacao &g)
{
    collection::TituloRetornoMotor t;
    t.linha = g.linha;
    // Written without the file's leading zeros: 0000123 becomes "123".
    t.nossoNumero = QString::number(g.boleto);
    t.cedente = g.cedente;
    t.codigoOcorrencia = g.ocorrencia;
    t.dataOcorrencia = g.dataOcorrencia;
    t.dataCredito = g.dataCredito;
    t.dataVencimento = g.vencimento;
    t.valorDocumento = reais(g.valorTitulo);
    t.valorDesconto = reais(g.desconto);
    t.valorRecebido = reais(g.pago);
    t.valorMoraJuros = reais(g.juros);
    t.bancoCobrador = g.bancoCobrador;
    t.agenciaCobradora = g.agenciaCobradora;
    t.idLiqExtrato = g.idLiqExtrato;
    t.tipoLiquidacao = g.tipoLiquidacao;
    t.origemTarifa = g.origemTarifa;
    return t;
}

// Turns a title back into cents, because BaixaParcelasRetorno receives titles and not the records
// they came from.
RegistroLiquidacao registroDe(const collection::TituloRetornoMotor &t)
{
    RegistroLiquidacao g;
    g.linha = t.linha;
    // Text that is not a number gives 0, and the lookup then runs for boleto 0.
    g.boleto = t.nossoNumero.trimmed().toLongLong();
    g.cedente = t.cedente;
    g.ocorrencia = t.codigoOcorrencia;
    g.dataOcorrencia = t.dataOcorrencia;
    g.dataCredito = t.dataCredito;
    g.vencimento = t.dataVencimento;
    g.valorTitulo = EmCentavos(t.valorDocumento);
    g.desconto = EmCentavos(t.valorDesconto);
    g.pago = EmCentavos(t.valorRecebido);
    g.juros = EmCentavos(t.valorMoraJuros);
    g.bancoCobrador = t.bancoCobrador;
    g.agenciaCobradora = t.agenciaCobradora;
    g.idLiqExtrato = t.idLiqExtrato;
    g.tipoLiquidacao = t.tipoLiquidacao;
    g.origemTarifa = t.origemTarifa;
    return g;
}

// How a bank's detail names its assignor.
enum class Cedente { Nenhum, AgenciaConta, ContaCorrente, Convenio, Inscricao };

// What differs from bank to bank. layoutDe fills it by position, so the order of the members is
// part of its contract and a new one belongs at the end. A null layout means the bank's details
// are not read; a null trailer means there are no totals to check.
struct LayoutBanco {
    Cedente cedente = Cedente::Nenhum;
    bool pagoNoValorTitulo = false; // bank 341 reports the paid value in the title value field
    const RecordLayout *layout = nullptr;
    const RecordLayout *header = nullptr;
    bool cedenteNoHeader = false; // the header names the assignor as the detail does
    // Bank 237: the header's company code (27-46) is the portfolio's, and the trailer counts
    // (87-91) and sums (75-86) the file's settlement records (occurrence 06).
    const RecordLayout *trailer = nullptr;
};

// Every record of these returns carries its sequence number at 395-400, so the trailer's is the
// file's record count and a record lost anywhere breaks the count.
FieldSpec sequencial() { return numeric("Sequencial", 395, 6); }

// The fields shared by the banks' detail records, with the bank's own added after them. Positions
// count from 1: ValorTitulo takes 153 to 165 and BancoCobrador starts right after it at 166. A
// decimal field has no separator, so 0000000012345 stands for 123.45.
RecordLayout layoutBanco(const QString &nome, std::vector<FieldSpec> proprios)
{
    std::vector<FieldSpec> campos{alpha("Ocorrencia", 109, 2),
                                  date("DataOcorrencia", 111, 6, "ddmmyy"),
                                  decimal("ValorTitulo", 153, 13, 2),
                                  alpha("BancoCobrador", 166, 3),
                                  alpha("AgenciaCobradora", 169, 5),
                                  decimal("Desconto", 241, 13, 2),
                                  decimal("Juros", 267, 13, 2),
                                  sequencial()};
    campos.insert(campos.end(), proprios.begin(), proprios.end());
    return RecordLayout(u"Retorno CNAB 400 "_s + nome, 400, std::move(campos), Coverage::GapsAreFiller);
}

// The header: type "0", "2" for a return, the bank's code at 77-79.
RecordLayout layoutHeader(const QString &nome, std::vector<FieldSpec> proprios)
{
    // Sequencial must be in every layout, since confereEstrutura asks for it by name whichever
    // layout it picked for the line.
    std::vector<FieldSpec> campos{alpha("TipoRegistro", 1, 1), alpha("IdentificacaoRetorno", 2, 1),
                                  numeric("CodigoBanco", 77, 3), sequencial()};
    campos.insert(campos.end(), proprios.begin(), proprios.end());
    return RecordLayout(u"Header de retorno CNAB 400"_s + nome, 400, std::move(campos),
                        Coverage::GapsAreFiller);
}

// The trailer and any other record: only its type and sequence are read.
const RecordLayout &layoutRegistro()
{
    // Static, so that the reference handed out stays valid after the return.
    static const RecordLayout l(u"Registro de retorno CNAB 400"_s, 400,
                                {alpha("TipoRegistro", 1, 1), sequencial()}, Coverage::GapsAreFiller);
    return l;
}

// The five banks' positions; 399 only for its "CNR" portfolio.
LayoutBanco layoutDe(const QString &banco, const QString &carteira)
{
    // The layouts are built once, on the first call, and live to the end of the program;
    // LayoutBanco only points at them, so they must stay static.
    static const RecordLayout b237 = layoutBanco(u"237"_s,
        {numeric("Boleto", 127, 19), date("DataCredito", 296, 6, "ddmmyy"), decimal("Pago", 254, 13, 2)});
    // No Pago field here: leRegistro takes the paid value from ValorTitulo when pagoNoValorTitulo
    // is set, and must not ask this layout for it.
    static const RecordLayout b341 = layoutBanco(u"341"_s,
        {alpha("Agencia", 18, 4), alpha("Conta", 24, 5), alpha("Digito", 29, 1), numeric("Boleto", 127, 8),
         date("DataCredito", 296, 6, "ddmmyy")});
    static const RecordLayout b353 = layoutBanco(u"353"_s,
        {alpha("Conta", 22, 8), numeric("Boleto", 127, 7), date("DataCredito", 296, 6, "ddmmyy"),
         decimal("Pago", 254, 13, 2)});
    static const RecordLayout b001 = layoutBanco(u"001"_s,
        {alpha("Convenio", 32, 7), numeric("Boleto", 74, 7), date("DataCredito", 176, 6, "ddmmyy"),
         decimal("Pago", 254, 13, 2)});
    static const RecordLayout b399 = layoutBanco(u"399"_s,
        {numeric("Inscricao", 4, 14), numeric("Boleto", 38, 13), date("DataCredito", 83, 6, "ddmmyy"),
         date("Vencimento", 147, 6, "ddmmyy"), decimal("Pago", 254, 13, 2), alpha("IdLiqExtrato", 310, 6),
         alpha("TipoLiquidacao", 342, 1), alpha("OrigemTarifa", 343, 1)});
    static const RecordLayout header = layoutHeader({}, {});
    static const RecordLayout header237 = layoutHeader(u" 237"_s, {alpha("CodigoEmpresa", 27, 20)});
    static const RecordLayout trailer237(u"Trailer de retorno CNAB 400 237"_s, 400,
                                         {alpha("TipoRegistro", 1, 1), decimal("ValorLiquidacoes", 75, 12, 2),
                                          numeric("QuantidadeLiquidacoes", 87, 5), sequencial()},
                                         Coverage::GapsAreFiller);
    // bank 341's header names agency, account and check digit at 27-30, 33-37 and 38
    static const RecordLayout header341 = layoutHeader(u" 341"_s,
        {alpha("Agencia", 27, 4), alpha("Conta", 33, 5), alpha("Digito", 38, 1)});
    if (banco == u"237")
        return {Cedente::Nenhum, false, &b237, &header237, false, &trailer237};
    if (banco == u"341")
        return {Cedente::AgenciaConta, true, &b341, &header341, true};
    if (banco == u"353")
        return {Cedente::ContaCorrente, false, &b353, &header, false};
    if (banco == u"001")
        return {Cedente::Convenio, false, &b001, &header, false};
    // The layout depends on the portfolio as well: 399 with another portfolio falls through to the
    // last return and is treated as a bank without positions.
    if (banco == u"399" && carteira == u"CNR")
        return {Cedente::Inscricao, false, &b399, &header, false};
    // The header and the sequence numbers can still be checked without a detail layout, so such a
    // file is held to its structure even though its records yield no boleto number.
    return {Cedente::Nenhum, false, nullptr, &header, false};
}

// Gives the form agency/account-digit, such as 1234/56789-0. It is compared as text, so
// COD_CEDENTE has to be stored with the same punctuation. The header and detail layouts of bank
// 341 use the same three field names at different positions, which lets both share this.
QString cedenteAgenciaConta(const RecordReader &r)
{
    return r.text("Agencia") + u'/' + r.text("Conta") + u'-' + r.text("Digito");
}

// Reads one detail record by field name. A field that only some layouts have is asked for only
// behind the condition that goes with those layouts.
RegistroLiquidacao leRegistro(const LayoutBanco &l, const QByteArray &linha, int numero)
{
    RegistroLiquidacao g;
    g.linha = numero;
    if (!l.layout)
        return g; // a bank without positions reads nothing: its boletos are not found
    const RecordReader r(*l.layout, linha, numero);
    g.boleto = r.number("Boleto");
    switch (l.cedente) {
    case Cedente::Nenhum: break;
    case Cedente::AgenciaConta: g.cedente = cedenteAgenciaConta(r); break;
    case Cedente::ContaCorrente: g.cedente = r.text("Conta"); break;
    case Cedente::Convenio: g.cedente = r.text("Convenio"); break;
    // Going through a number drops leading zeros: 00012345678901 becomes "12345678901", and the
    // portfolio's code must be stored that way to match.
    case Cedente::Inscricao: g.cedente = QString::number(r.number("Inscricao")); break;
    }
    g.ocorrencia = r.text("Ocorrencia");
    g.dataOcorrencia = r.date("DataOcorrencia");
    g.dataCredito = r.date("DataCredito");
    g.valorTitulo = r.scaled("ValorTitulo", 2);
    g.bancoCobrador = r.text("BancoCobrador");
    g.agenciaCobradora = r.text("AgenciaCobradora");
    g.desconto = r.scaled("Desconto", 2);
    // Bank 341 has no paid field, so its title value serves both as the boleto's value and as the
    // payment.
    g.pago = l.pagoNoValorTitulo ? g.valorTitulo : r.scaled("Pago", 2);
    g.juros = r.scaled("Juros", 2);
    // These four fields exist only in the 399 layout. Its due date is what confereBoleto later
    // compares with the boleto's.
    if (l.cedente == Cedente::Inscricao) {
        g.vencimento = r.date("Vencimento");
        g.idLiqExtrato = r.text("IdLiqExtrato");
        g.tipoLiquidacao = r.text("TipoLiquidacao");
        g.origemTarifa = r.text("OrigemTarifa");
    }
    return g;
}

QString moeda(double v) { return formatFloat(u"#,##0.00"_s, v); }

const QString kNadaCapturado = u"; nada foi capturado."_s;

// Never returns, so the code after a call can count on the condition having held. The message ends
// by saying that nothing was captured, which is true only while these checks run ahead of the
// first write.
[[noreturn]] void recusa(int linha, const QString &texto)
{
    throw Error(u"Linha %1: "_s.arg(linha) + texto + kNadaCapturado);
}

// The header names this bank (and, where it carries one, the portfolio's assignor).
void confereHeader(const LayoutBanco &l, const QByteArray &linha, const QString &banco,
                   const QString &codCedente)
{
    // LeArquivoLiquidacao has already held every line to 400 bytes, so the first byte exists. The
    // type is tested before the fields, as the header layout means nothing on another record.
    if (linha.at(0) != '0')
        recusa(1, u"o arquivo de retorno não começa pelo registro header (tipo 0)"_s);
    const RecordReader r(*l.header, linha, 1);
    if (r.text("IdentificacaoRetorno") != u"2")
        recusa(1, u"o header não é de um arquivo de retorno (posição 2 \"%1\", esperado \"2\")"_s.arg(
                      r.text("IdentificacaoRetorno")));
    // The code is read as a number and loses its zeros, so both sides are padded to three digits:
    // 1 becomes "001".
    const QString doArquivo = QString::number(r.number("CodigoBanco")).rightJustified(3, u'0');
    if (doArquivo != banco.trimmed().rightJustified(3, u'0'))
        recusa(1, u"o header é do banco %1 e a carteira é do banco %2"_s.arg(doArquivo, banco.trimmed()));
    // Only bank 341 sets cedenteNoHeader. For the others a wrong assignor shows up, if at all, in
    // the detail records or in the company code below.
    if (l.cedenteNoHeader && cedenteAgenciaConta(r) != codCedente)
        recusa(1, u"o header é do cedente %1 e a carteira é do cedente %2"_s.arg(cedenteAgenciaConta(r),
                                                                                     codCedente));
    // Only bank 237 has a trailer layout, and its header is the one with CodigoEmpresa, so the
    // pointer selects both checks.
    if (l.trailer) {
        // The file's field is zero-filled to 20 positions, so the portfolio's code is padded
        // alike: "1234567" gets thirteen zeros in front. A code longer than 20 is not cut and can
        // never match.
        const QString empresa = codCedente.trimmed().rightJustified(20, u'0');
        if (r.text("CodigoEmpresa") != empresa)
            recusa(1, u"o Código da Empresa do header (posições 27 a 46) é %1 e o da carteira é %2"_s.arg(
                          r.text("CodigoEmpresa"), empresa));
    }
}

// Bank 237's trailer against the file's settlement records: a file that lost or gained a
// settlement, or whose values were altered, is refused whole.
void confereTrailer(const LayoutBanco &l, const QList<QByteArray> &linhas,
                    const QList<RegistroLiquidacao> &registros)
{
    if (!l.trailer)
        return;
    const int n = int(linhas.size());
    const RecordReader t(*l.trailer, linhas.last(), n);
    // Two settlements of 100.00 and 50.50 need a trailer with quantity 2 and value 15050 cents.
    // Records with another occurrence are left out of both figures, although they are captured
    // like the rest.
    qint64 quantidade = 0, valor = 0;
    for (const RegistroLiquidacao &g : registros)
        if (g.ocorrencia == u"06") {
            ++quantidade;
            valor += g.pago;
        }
    if (t.number("QuantidadeLiquidacoes") != quantidade)
        recusa(n, u"o trailer informa %1 liquidações (posições 87 a 91, Quantidade de Registros - Ocorrência"
                  " 06) e o arquivo traz %2"_s.arg(t.number("QuantidadeLiquidacoes")).arg(quantidade));
    if (t.scaled("ValorLiquidacoes", 2) != valor)
        recusa(n, u"o trailer informa R$ %1 em liquidações (posições 75 a 86, Valor dos Registros - Ocorrência"
                  " 06) e os registros de liquidação somam R$ %2"_s.arg(
                      moeda(reais(t.scaled("ValorLiquidacoes", 2))), moeda(reais(valor))));
}

// One header first, one trailer last, nothing between them of either type, and every record
// numbered by its line: a file cut short or pieced together is refused whole.
void confereEstrutura(const LayoutBanco &l, const QList<QByteArray> &linhas)
{
    const int n = int(linhas.size());
    // Two records are the least a file can have, header and trailer. An empty return with just
    // these passes and captures nothing.
    if (n < 2 || linhas.last().at(0) != '9')
        recusa(n, u"o arquivo de retorno termina sem o registro trailer (tipo 9) e pode estar incompleto"_s);
    for (int i = 0; i < n; ++i) {
        const QByteArray &linha = linhas[i];
        const char tipo = linha.at(0);
        const int numero = i + 1;
        // The first line needs no test here, as confereHeader has already required type 0 for it.
        if (tipo == '0' && i > 0)
            recusa(numero, u"um segundo registro header no arquivo"_s);
        if (tipo == '9' && numero < n)
            recusa(numero, u"registro trailer antes do fim do arquivo"_s);
        // Types 1 and 7 are the details, the same pair LeArquivoLiquidacao picks; a type added in
        // one place must be added in the other.
        const bool detalhe = (tipo == '1' || tipo == '7') && l.layout;
        // Only the sequence is wanted at this point, and each of these layouts has it at 395 to
        // 400. Bank 237's trailer also goes through the generic layout here; its totals are read
        // later by confereTrailer.
        const RecordLayout &layout = i == 0 ? *l.header : detalhe ? *l.layout : layoutRegistro();
        const qint64 sequencia = RecordReader(layout, linha, numero).number("Sequencial");
        if (sequencia != numero)
            recusa(numero, u"o registro tem o número sequencial %1 e não %2: falta ou sobra registro no"
                           " arquivo"_s.arg(sequencia).arg(numero));
    }
}

QString numeroBoleto(qint64 n) { return QString::number(n); }

// The portfolio's row of CB_CARCOB. When existe is false the other members are empty and must not
// be used.
struct Carteira {
    bool existe = false;
    QString dirRetorno, extRemessaPosCap, codCedente, contaCorrente;
    QStringList codigosLiquidacao; // COD_OCO_LIQ1..3
};

// The texts come back trimmed because codCedente and contaCorrente are compared for equality with
// text taken from the file.
Carteira leCarteira(db::Database &db, int empresa, const QString &banco, const QString &car)
{
    QSqlQuery q = db.exec(u"SELECT DIRRETORNO, EXTREMESSAPOSCAP, COD_CEDENTE, CONTACORRENTE, COD_OCO_LIQ1,"
                          " COD_OCO_LIQ2, COD_OCO_LIQ3 FROM CB_CARCOB"
                          " WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                          {empresa, banco, car});
    Carteira c;
    if (!q.next())
        return c;
    c.existe = true;
    c.dirRetorno = q.value(0).toString().trimmed();
    c.extRemessaPosCap = q.value(1).toString().trimmed();
    c.codCedente = q.value(2).toString().trimmed();
    c.contaCorrente = q.value(3).toString().trimmed();
    for (int i = 4; i <= 6; ++i)
        c.codigosLiquidacao << q.value(i).toString().trimmed();
    return c;
}

// An instalment on its way to being settled: p is what BaixaTituloReceber takes, and the rest
// serves the payment rules and the report.
struct Parcela {
    ParcelaBaixa p;
    double vrPar = 0;
    QDate vencto;
    QString nomeFantasia, cnpj;
    bool aberta = false; // the payment does not reach it: it stays open
};

// The order by title and instalment is also the order in which a smaller payment is used up, so
// changing it changes which instalments stay open. The customer is a left join: an instalment
// whose customer is not found is still settled, with an empty name and CNPJ.
QList<Parcela> parcelasDoBoleto(db::Database &db, int empresa, qint64 boleto)
{
    // The customer by its code's index (db::customerCompany): never analysed, every index of
    // TCLIENTES led by the company ties with the key: the company's customers read per row.
    const QString sql =
        u"SELECT P.TITULO, P.TIPO, P.PARCELA, P.VR_PAR, P.DT_VECTO, P.COD_DIV, P.SERIE,"
        " C.NOME_FANTASIA, C.CNPJ FROM CR_PARCELAS P JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP"
        " AND T.COD_DIV = P.COD_DIV AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND"
        " T.SERIE = P.SERIE LEFT JOIN TCLIENTES C ON "_s +
        db::customerCompany(db, u"C"_s) +
        u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI WHERE P.COD_EMP = ? AND P.BOLID = ?"
        " ORDER BY P.TITULO, P.PARCELA"_s;
    QSqlQuery q = db.exec(sql, {empresa, boleto});
    QList<Parcela> out;
    while (q.next()) {
        Parcela x;
        x.p.titulo = q.value(0).toInt();
        x.p.tipo = q.value(1).toString().trimmed();
        x.p.parcela = q.value(2).toInt();
        x.vrPar = q.value(3).toDouble();
        // A null due date stays an invalid QDate, and a balance carried from this instalment takes
        // it over as it is.
        x.vencto = q.value(4).isNull() ? QDate() : db::toDate(q.value(4));
        x.p.codFil = q.value(5).toInt();
        x.p.serie = q.value(6).toString();
        x.nomeFantasia = q.value(7).toString();
        x.cnpj = q.value(8).toString().trimmed();
        out << x;
    }
    return out;
}

// A date missing from the file is bound as NULL instead of as an invalid date; a valid one is
// stored as the start of its day.
QVariant dataOuNulo(const QDate &d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(); }

// Each instalment is turned into cents before adding, so three of 33.33 give exactly 9999.
qint64 totalParcelas(const QList<Parcela> &parcelas)
{
    qint64 total = 0;
    for (const Parcela &x : parcelas)
        total += EmCentavos(x.vrPar);
    return total;
}

// What a record's payment did beyond settling the boleto in full.
struct Rateio {
    qint64 excesso = 0; // paid above instalments, interest and discount: booked as interest
    qint64 saldo = 0;   // left open by a smaller payment
};

// Spreads the file's paid value over the boleto's instalments, so that their paid values add up
// to it. A payment that covers the instalments less the discount settles them all, what it pays
// beyond them being the interest. A smaller one is partial: as a partial settlement takes neither
// interest nor discount, it settles the instalments it covers in order, the next one in part
// ("LIQ.PAR-", its balance carried to a new instalment due on the same date), and leaves the
// others open.
Rateio rateiaPagamento(db::Database &db, int empresa, QList<Parcela> &parcelas,
                       const RegistroLiquidacao &g)
{
    const int k = int(parcelas.size());
    const qint64 total = totalParcelas(parcelas);
    Rateio r;
    // Instalments of 100.00 with a discount of 5.00 are covered from 95.00 on. A payment of 97.00
    // then leaves 200 cents as interest, since 9700 - 10000 + 500 = 200.
    if (g.pago >= total - g.desconto) {
        const qint64 juros = g.pago - total + g.desconto;
        // Only what goes beyond the interest the file itself reports is excess. With 2.00 left
        // over and 2.00 reported it is 0, and it is held at 0 when the file reports more interest
        // than was paid.
        r.excesso = std::max<qint64>(0, juros - g.juros);
        const QList<double> js = RateiaCustoEmissao(reais(juros), k);
        const QList<double> ds = RateiaCustoEmissao(reais(g.desconto), k);
        for (int i = 0; i < k; ++i) {
            Parcela &x = parcelas[i];
            x.p.juros = js[i];
            x.p.desconto = ds[i];
            // Face value plus interest less discount, as in 100.00 + 2.00 - 5.00 = 97.00. Over all
            // the instalments the interest and discount shares bring the sum back to the paid
            // value.
            x.p.valorPago = ArredondaValor(x.vrPar + x.p.juros - x.p.desconto, 2);
            x.p.tipoLiq = liqTotal();
        }
        return r;
    }
    // With three instalments of 100.00 and 150.00 paid, the first is settled, the second takes
    // 50.00 and carries 50.00 forward, and the third stays open. The balance reported is 150.00,
    // both parts together.
    r.saldo = total - g.pago;
    qint64 resto = g.pago;
    for (Parcela &x : parcelas) {
        const qint64 valor = EmCentavos(x.vrPar);
        x.p.juros = x.p.desconto = 0;
        // Decided before this instalment takes its share: an earlier one may have used up the
        // payment exactly, and then this one gets nothing and processa skips it.
        x.aberta = resto <= 0;
        x.p.valorPago = reais(std::min(resto, valor));
        x.p.tipoLiq = liqTotal();
        // Strictly below: when the rest equals the instalment, it is settled in full and no
        // balance is created. At most one instalment can get here, as it uses up what is left.
        if (resto > 0 && resto < valor) {
            x.p.tipoLiq = liqParcialMenos();
            x.p.vrSaldo = reais(valor - resto);
            // The balance becomes a new instalment numbered after the title's last one, so a title
            // whose last instalment is 3 gets number 4.
            x.p.parcTransp =
                ObtemUltimaParcela(db, empresa, x.p.titulo, x.p.tipo, x.p.codFil, x.p.serie) + 1;
            x.p.dtVenctoTransp = x.vencto;
        }
        resto -= std::min(resto, valor);
    }
    return r;
}

// The settlement of one boleto, with its context. It holds references only, so it must not outlive
// the call that built it. The first three members are given by the caller in this order, and the
// later references are bound from c, which therefore has to be declared before them.
struct Captura {
    db::Database &db;
    const ContextoCapturaRetorno &c;
    ResultadoCaptura &r;
    const QString &banco = c.banco;
    const QString &car = c.carteira;
    const QVariant &forma = c.forma;
    const QStringList &codigosLiquidacao = c.codigosLiquidacao;

    int empresa() const { return c.empresa; }
    // Only adds the line; the caller still has to return false for the boleto to be left alone.
    void erro(const QString &texto) { r.linhas << u"ERRO : "_s + texto; }

    // The boleto's checks; false (with its line) when it is not settled.
    bool confereBoleto(const RegistroLiquidacao &g, const QString &n)
    {
        QSqlQuery q;
        try {
            // The row is locked before its state is read, so that two captures cannot both find
            // the boleto unpaid and settle it twice.
            q = db::lockRows(db, u"SELECT DT_VENCTO, VLR_BOLETO, FLAG FROM CB_BOLETOCOBRANCA"
                                 " WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
                             {empresa(), g.boleto});
        } catch (const Error &) {
            // A failure to read or lock the row costs this boleto alone: it gets its line and the
            // capture goes on to the next.
            erro(u"Erro ao obter informações do boleto("_s + n + u"), captura continua."_s);
            return false;
        }
        if (!q.next()) {
            erro(u"Boleto("_s + n + u") não encontrado, captura continua."_s);
            return false;
        }
        const QDate vencto = q.value(0).isNull() ? QDate() : db::toDate(q.value(0));
        const qint64 valor = EmCentavos(q.value(1).toDouble());
        const QString flag = q.value(2).toString().trimmed();
        // The values are already copied out, so the query is released before other statements run
        // on the connection.
        q.finish();
        // Limited to this layout because it alone reads a due date; for the other banks the
        // record's date is invalid and the test would refuse boletos that have one.
        if (banco == u"399" && car == u"CNR" && vencto != g.vencimento) {
            erro(u"Data de Vencimento do boleto informada no arquivo de retorno é diferente da emissão."
                 " Baixa não será efetuada para este boleto("_s + n + u"), captura continua."_s);
            return false;
        }
        // Compared in cents, so a value such as 0.10 that a double cannot hold exactly does not
        // cause a false difference.
        if (valor != g.valorTitulo) {
            erro(u"Valor do Boleto informado no arquivo de retorno é diferente da emissão do boleto."
                 " Baixa não será efetuada para este boleto("_s + n + u"), captura continua."_s);
            return false;
        }
        // atualizaBoleto writes this flag, which is why capturing a file a second time ends here
        // for the boletos already paid.
        if (flag == u"1") {
            erro(u"Boleto já liquidado. Baixa não será efetuada para este boleto("_s + n + u"), captura continua."_s);
            return false;
        }
        if (flag == u"2") {
            erro(u"Boleto cancelado. Baixa não será efetuada para este boleto("_s + n + u"), captura continua."_s);
            return false;
        }
        return true;
    }

    // The underpayment rule the other captures apply: a payment below the instalments is refused
    // unless the customer has a commercial contract or the code is a settlement code of the
    // portfolio. Nothing pays nothing, whatever the rule.
    bool conferePagamento(const RegistroLiquidacao &g, const QString &n,
                          const QList<Parcela> &parcelas)
    {
        const qint64 total = totalParcelas(parcelas);
        // the bank's discount is part of what was due: paying it less the discount is paying in full
        if (parcelas.isEmpty() || g.pago >= total - g.desconto)
            return true;
        // The test for a positive payment comes first, so a zero payment is refused without
        // looking up any contract. The first instalment's customer stands for the whole boleto.
        const bool aceito = g.pago > 0 &&
                            !PagamentoInferiorRetorno(
                                reais(g.pago), reais(total),
                                ContratoComercialCliente(db, empresa(), parcelas.first().cnpj).has_value(),
                                CodigoLiquidacaoRetorno(g.ocorrencia, codigosLiquidacao));
        if (!aceito)
            erro(u"Valor pago (R$ "_s + moeda(reais(g.pago)) + u") inferior ao valor das parcelas (R$ "_s +
                 moeda(reais(total)) + u"). Baixa não será efetuada para este boleto("_s + n +
                 u"), captura continua."_s);
        return aceito;
    }

    // Records the whole payment and flags the boleto as paid even when the payment is partial;
    // what is still owed lives on in the instalments. It runs before the settlements, so a later
    // failure relies on the caller taking this write back.
    void atualizaBoleto(const RegistroLiquidacao &g)
    {
        db.write(u"UPDATE CB_BOLETOCOBRANCA SET DT_CREDITO = ?, OCORETORNO = ?, DT_OCORRETORNO = ?,"
                 " COD_BANCOB = ?, AGENCIACOB = ?, VLR_DESCONTO = ?, VLR_PAGO = ?, ID_LIQEXTRATO = ?,"
                 " TIPO_LIQUIDACAO = ?, ORIGEMTARIFA = ?, FLAG = '1' WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
                 {dataOuNulo(g.dataCredito), g.ocorrencia, dataOuNulo(g.dataOcorrencia), g.bancoCobrador,
                  g.agenciaCobradora, double(g.desconto) / 100.0, double(g.pago) / 100.0, g.idLiqExtrato,
                  g.tipoLiquidacao, g.origemTarifa, empresa(), g.boleto});
    }

    TituloBaixadoCR linhaLista(const Parcela &x, const RegistroLiquidacao &g, const QString &n) const
    {
        TituloBaixadoCR t;
        t.codEmp = empresa();
        t.titulo = QString::number(x.p.titulo);
        t.tipo = x.p.tipo;
        t.vrOriginal = x.vrPar;
        t.nomeFantasia = x.nomeFantasia;
        // The boleto's whole payment, repeated on the row of each instalment, while interest and
        // discount are the instalment's own. Adding up this column would count a payment several
        // times; the totals are kept in TotaisCaptura.
        t.vrPago = double(g.pago) / 100.0;
        t.vrJuros = x.p.juros;
        t.vrDesconto = x.p.desconto;
        t.dtVenctoOrig = x.vencto;
        t.dtPagto = x.p.dataPagto;
        t.bolId = n;
        t.codOcor = g.ocorrencia;
        return t;
    }

    // What the payment left for the clerk to see: the excess taken as interest, the balance open.
    void avisos(const RegistroLiquidacao &g, const QString &n, const QList<Parcela> &parcelas,
                const Rateio &d)
    {
        const QString pago = u"AVISO : Valor pago (R$ "_s + moeda(reais(g.pago));
        const qint64 total = totalParcelas(parcelas);
        // The amount due is the instalments plus the file's interest less its discount. With
        // 100.00, no interest and a discount of 5.00 that is 95.00, so a payment of 97.00 is
        // announced with an excess of 2.00. Excess and balance come from different branches of
        // rateiaPagamento, so a boleto gets at most one of the two notices.
        if (d.excesso > 0)
            r.linhas << AvisoExcessoRetorno(reais(g.pago), reais(total + g.juros - g.desconto), n,
                                            reais(d.excesso));
        if (d.saldo > 0)
            r.linhas << pago + u") inferior ao valor das parcelas (R$ "_s + moeda(reais(total)) +
                            u") no boleto("_s + n + u"): baixa parcial, saldo de R$ "_s +
                            moeda(reais(d.saldo)) + u" em aberto."_s;
    }

    // The boleto's update and every settlement of it: all or nothing. False (with its line)
    // when what it wrote is to be taken back.
    bool processa(const RegistroLiquidacao &g)
    {
        const QString n = numeroBoleto(g.boleto);
        if (!confereBoleto(g, n))
            return false;
        // Any text returned means that one of the three amounts is refused. It is tested ahead of
        // the first write, so there is nothing to undo.
        if (const QString campo = ValorAlemDoCampoRetorno({reais(g.pago), reais(g.juros), reais(g.desconto)});
            !campo.isEmpty()) {
            erro(campo + u". Baixa não será efetuada para este boleto("_s + n + u"), captura continua."_s);
            return false;
        }
        QList<Parcela> parcelas = parcelasDoBoleto(db, empresa(), g.boleto);
        if (!conferePagamento(g, n, parcelas))
            return false;
        // The rows and sums are gathered locally and reach the shared result only after the last
        // instalment has been settled. A boleto that fails midway thus leaves its error line
        // there, but no rows and no amounts.
        QList<TituloBaixadoCR> linhas;
        double pago = 0, somaJuros = 0, somaDesconto = 0;
        try {
            atualizaBoleto(g);
        } catch (const Error &e) {
            erro(u"Erro ao salvar informações do boleto("_s + n + u"), captura continua. ("_s + e.message() + u')');
            return false;
        }
        // Completes the instalments in place: paid value, interest, discount and kind of
        // settlement must be set before BaixaTituloReceber sees them.
        const Rateio d = rateiaPagamento(db, empresa(), parcelas, g);
        for (Parcela &x : parcelas) {
            if (x.aberta)
                continue;
            // a record without credit date settles on its occurrence date, never without one
            x.p.dataPagto = g.dataCredito.isValid() ? g.dataCredito : g.dataOcorrencia;
            try {
                BaixaTituloReceber(db, empresa(), x.p, forma, c.apelido);
            } catch (const Error &e) {
                erro(u"Erro ao baixar título no contas a receber - boleto("_s + n + u"), captura continua. ("_s +
                     e.message() + u')');
                return false; // the boleto and its other settlements go back
            }
            linhas << linhaLista(x, g, n);
            // Interest is taken out and the discount put back, which leaves the part of the debt
            // that was settled: 97.00 - 2.00 + 5.00 = 100.00. The Pago total is therefore not the
            // cash received.
            pago += x.p.valorPago - x.p.juros + x.p.desconto;
            somaJuros += x.p.juros;
            somaDesconto += x.p.desconto;
        }
        r.titulos << linhas;
        TotaisCaptura &t = r.totais;
        // Rounded after each boleto, so that errors of the doubles do not build up over a long
        // file.
        t.pago = ArredondaValor(t.pago + pago, 2);
        t.juros = ArredondaValor(t.juros + somaJuros, 2);
        t.desconto = ArredondaValor(t.desconto + somaDesconto, 2);
        // Counts boletos, not instalments: one that settles three instalments adds 1.
        ++t.liquidados;
        r.linhas << u"Boleto ("_s + n + u") capturado com sucesso..."_s;
        // Comes after the success line, so the notices follow the boleto they belong to and appear
        // only for settlements that are kept.
        avisos(g, n, parcelas, d);
        return true;
    }
};

} // namespace

// Settles one title and opens no transaction or savepoint itself. On false the caller must take
// back what was written, as the boleto may already be flagged as paid; the reason has by then been
// added to the result's lines.
bool BaixaParcelasRetorno(db::Database &db, const ContextoCapturaRetorno &contexto,
                          const collection::TituloRetornoMotor &titulo, ResultadoCaptura &r)
{
    Captura c{db, contexto, r};
    return c.processa(registroDe(titulo));
}

// Returns nothing, so a refusal can reach the caller only as an exception. CapturaLiquidacoes
// calls it first, before it reads the portfolio or the file.
void ExigeDireitoCapturaLiquidacoes(db::Database &db, int empresa, int usuario)
{
    app::exigeDireito(db, empresa, usuario, SistemaContasReceber(), kMenuCobrancaSemRegistro,
                      kItemCapturaSemRegistro, app::Direito::Incluir);
}

// Parses and checks without touching the database. The order matters: the lengths come first
// because everything after reads fixed positions, and the trailer comes last because it needs the
// records. Structural faults throw, while a wrong assignor is returned in erroCedente for the
// caller to report.
ArquivoLiquidacao LeArquivoLiquidacao(const QByteArray &conteudo, const QString &banco,
                                      const QString &carteira, const QString &codCedente,
                                      const QString &contaCorrente)
{
    const LayoutBanco l = layoutDe(banco, carteira);
    const QList<QByteArray> linhas = splitRecordLines(conteudo);
    if (linhas.isEmpty())
        throw Error(u"O arquivo de retorno está vazio"_s + kNadaCapturado);
    // Every line is measured, not only the details, because the header and trailer are read by
    // position too.
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (linhas[i].size() != 400)
            throw Error(u"Linha %1: o registro tem %2 posições; o arquivo pede 400."_s.arg(i + 1).arg(
                linhas[i].size()));
    confereHeader(l, linhas.first(), banco, codCedente);
    confereEstrutura(l, linhas);
    ArquivoLiquidacao a;
    QList<RegistroLiquidacao> registros;
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
        const QByteArray &linha = linhas[i];
        // Records of other types carry no title and are passed over, but their sequence numbers
        // have already been checked.
        if (linha.at(0) != '1' && linha.at(0) != '7')
            continue;
        RegistroLiquidacao g = leRegistro(l, linha, int(i + 1));
        // The detail of bank 353 names its current account, so it is compared with CONTACORRENTE;
        // the others are compared with COD_CEDENTE.
        const QString esperado = l.cedente == Cedente::ContaCorrente ? contaCorrente : codCedente;
        // Keeps the message once and reads on, so the trailer check still runs over the complete
        // list of records.
        if (a.erroCedente.isEmpty() && l.cedente != Cedente::Nenhum && g.cedente != esperado)
            a.erroCedente = l.cedente == Cedente::ContaCorrente
                ? u"ERRO : Conta Corrente diferente do permitido, captura finalizada"_s
                : u"ERRO : Código do Cedente diferente do permitido, captura finalizada"_s;
        a.titulos << tituloDe(g);
        registros << g;
    }
    confereTrailer(l, linhas, registros);
    return a;
}

// Runs the whole capture. Whatever stops it before CapturaTitulosRetorno leaves both the boletos
// and the file's name as they were.
ResultadoCapturaLiquidacao CapturaLiquidacoes(db::Database &db, const PedidoCapturaLiquidacao &p)
{
    ExigeDireitoCapturaLiquidacoes(db, p.usuario.company, p.codUsuario);
    // The portfolio arrives as a combo item, and its first three characters are the code:
    // "101-SIMPLES" gives "101".
    ContextoCapturaRetorno c = ContextoCapturaRetorno::de(
        p.usuario, p.banco.trimmed(), p.carteira.left(3).trimmed(), p.formaPagto);
    const Carteira k = leCarteira(db, p.usuario.company, c.banco, c.carteira);
    // An unknown portfolio gives an empty result, with no lines and no exception, so the caller
    // has to recognise that case itself.
    if (!k.existe)
        return {};
    c.codigosLiquidacao = k.codigosLiquidacao;
    const QString caminho = QDir(k.dirRetorno).filePath(p.arquivo);
    QFile arquivo(caminho);
    // A blank name is tested on its own because it would resolve to the folder; isFile refuses
    // folders as well.
    if (p.arquivo.trimmed().isEmpty() || !QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly))
        throw Error(u"Arquivo não encontrado para captura !"_s);
    const ArquivoLiquidacao a =
        LeArquivoLiquidacao(arquivo.readAll(), c.banco, c.carteira, k.codCedente, k.contaCorrente);
    // Closed ahead of the rename further down, since Windows can refuse to rename a file that is
    // still open.
    arquivo.close();
    ResultadoCapturaLiquidacao r;
    // The user gets the one line about the assignor. Nothing is settled and the file keeps its
    // name, so it can be captured later under the right portfolio.
    if (!a.erroCedente.isEmpty()) {
        r.linhas << a.erroCedente;
        return r;
    }
    // Each boleto under a savepoint of its own: one that fails never undoes the others.
    OpcoesCapturaRetorno o;
    o.baixa = BaixaRetorno::Parcelas;
    o.prefixoFalha = u"ERRO : "_s;
    ResultadoCapturaTitulos rt;
    CapturaTitulosRetorno(db, a.titulos, c, o, rt);
    // The name is changed only after the loop has gone through the titles, so if the loop throws,
    // the file stays under its old name and can be captured again; boletos already flagged as paid
    // are then refused one by one.
    const QString novo = NomeAposCaptura(caminho, k.extRemessaPosCap);
    db::Transaction tx(db);
    db::renomeiaArquivoNaTransacao(db, caminho, novo);
    tx.commit();
    const TotaisCaptura &t = rt.captura.totais;
    // Only the lines and the titles are moved out. The reference t points at the totals beside
    // them, which the moves leave intact, so it can still be read below.
    r.linhas = std::move(rt.captura.linhas);
    r.titulos = std::move(rt.captura.titulos);
    r.boletos = t.liquidados;
    r.pago = t.pago;
    r.juros = t.juros;
    r.desconto = t.desconto;
    r.arquivoRenomeado = novo;
    // Added after the move, so the totals close the list, following the lines of the single
    // boletos.
    r.linhas << u"**** Totalização ****"_s
             << u"Quantidade de Boletos......: "_s + QString::number(r.boletos)
             << u"Valor Total Pago...........: R$ "_s + moeda(r.pago)
             << u"Valor Juros Pago...........: R$ "_s + moeda(r.juros)
             << u"Valor Descontos Concedidos.: R$ "_s + moeda(r.desconto);
    return r;
}

namespace {

// The printed width that the rule and the centred titles span; the last column, 223 + 54, ends
// exactly here.
constexpr double kLargura = 277.0;

// The keys must equal the field names in the report's column table, which finds the values by
// these names.
report::Row linhaRelatorio(const TituloBaixadoCR &t)
{
    return {{u"Titulo"_s, t.titulo},
            {u"Tipo"_s, t.tipo},
            {u"Vr_Original"_s, t.vrOriginal.toDouble()},
            {u"Vr_Pago"_s, t.vrPago.toDouble()},
            {u"Vr_Juros"_s, t.vrJuros.toDouble()},
            {u"Vr_Desconto"_s, t.vrDesconto.toDouble()},
            {u"Dt_Vencto_Orig"_s, t.dtVenctoOrig},
            {u"Dt_Pagto"_s, t.dtPagto},
            {u"Nome_Fantasia"_s, t.nomeFantasia},
            {u"BolID"_s, t.bolId},
            {u"Cod_Ocor"_s, t.codOcor},
            {u"MotivoOcorrencia"_s, t.motivoOcorrencia}};
}

} // namespace

// Builds the report from the finished result alone, with no database access. The date is passed
// in, so the same result and date give the same document.
report::Document ImprimeConferenciaLiquidacoes(const ResultadoCapturaLiquidacao &r,
                                               const QDateTime &emissao)
{
    report::BandReport rel(report::PageSetup::a4(report::Orientation::Landscape));
    const auto f = report::fixedFont(7);
    const auto b = report::fixedFont(7, true);
    report::Band &ph = rel.pageHeader();
    ph.text(0, 0, u":: ERP - Tarvo ::"_s, report::reportFont(10, true))
        .text(0, 5, u"Conferência da Captura das Ocorrências dos Boletos"_s, report::reportFont(10, true),
              report::Align::Center, kLargura)
        .text(200, 0, u"Data/Hora:"_s, b)
        .text(222, 0, emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), f)
        .pageNumber(200, 4, 40, u"Página: %1"_s, report::Align::Left, b);
    struct Coluna {
        double x, w;
        const char16_t *titulo, *campo, *mascara;
        bool direita;
    };
    // Each column starts at least one unit after the end of the one before: Titulo covers 0 to 18
    // and Tipo starts at 19. Widening one means shifting those to its right and staying within
    // kLargura.
    static constexpr Coluna colunas[] = {
        {0, 18, u"Título", u"Titulo", u"", false},
        {19, 8, u"Tipo", u"Tipo", u"", false},
        {28, 18, u"Vlr.Orig.", u"Vr_Original", u"#,0.00", true},
        {47, 18, u"Vlr.Pago", u"Vr_Pago", u"#,0.00", true},
        {66, 14, u"Juros", u"Vr_Juros", u"#,0.00", true},
        {81, 14, u"Descto", u"Vr_Desconto", u"#,0.00", true},
        {97, 17, u"Dt.Vencto", u"Dt_Vencto_Orig", u"dd/MM/yyyy", false},
        {115, 17, u"Dt.Pagto", u"Dt_Pagto", u"dd/MM/yyyy", false},
        {133, 60, u"Cliente", u"Nome_Fantasia", u"", false},
        {194, 18, u"Num.Bol.", u"BolID", u"", false},
        {213, 9, u"Ocor.", u"Cod_Ocor", u"", false},
        {223, 54, u"Motivo Rejeição", u"MotivoOcorrencia", u"", false},
    };
    const double y = 12;
    report::Band &d = rel.detail();
    d.height(4);
    // Heading and value are placed in the same pass with the same position, width and alignment,
    // so they cannot drift apart.
    for (const Coluna &c : colunas) {
        const auto a = c.direita ? report::Align::Right : report::Align::Left;
        ph.text(c.x, y, QString::fromUtf16(c.titulo), b, a, c.w);
        d.field(c.x, 0, c.w, QString::fromUtf16(c.campo), QString::fromUtf16(c.mascara), a, f);
    }
    // The rule sits just under the headings, and the band's height of 17 leaves one unit before
    // the first row.
    ph.line(0, y + 4, kLargura, y + 4).height(y + 5);
    report::Band &s = rel.summary();
    const auto fs = report::fixedFont(8);
    s.text(0, 2, u"-- Resumo da Captura de Ocorrências  --"_s, report::fixedFont(8, true), report::Align::Center,
           kLargura);
    const std::pair<const char16_t *, QString> resumo[] = {
        {u"Valor Total Pago..........: R$", moeda(r.pago)},
        {u"Valor Total Juros.........: R$", moeda(r.juros)},
        {u"Valor Total Desconto......: R$", moeda(r.desconto)},
        {u"Qtd.Boletos Liquidados....:", QString::number(r.boletos)}};
    // Four lines, 4 units apart from 7 on, end with ys at 23 and give a band height of 24. The
    // height follows from the loop, so another total needs only an entry in resumo.
    double ys = 7;
    for (const auto &[rotulo, valor] : resumo) {
        s.text(80, ys, QString::fromUtf16(rotulo), fs).text(150, ys, valor, fs, report::Align::Right, 30);
        ys += 4;
    }
    s.height(ys + 1);
    // The bands are complete by now; the run takes the layout as it stands and is then fed one row
    // per settled instalment, in capture order.
    report::ReportRun run(rel);
    for (const TituloBaixadoCR &t : r.titulos)
        run.addRow(linhaRelatorio(t));
    return run.finish();
}

} // namespace tarvo::receivables
