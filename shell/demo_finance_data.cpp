/*
 * Fills the demo company's billing portfolio, payment forms, cash boxes, titles, cheques,
 * cash-flow periods and result accounts, using the modules' own save routines. The functions pass
 * no codes to one another: later ones find earlier rows by company and description, such as CAIXA,
 * BANCO, DINHEIRO and BOLETO, so those texts must stay identical wherever they appear.
 * PreencheFinanceiroDemonstracao therefore comes before PreencheCaixaDemonstracao, which in turn
 * precedes the cash entry and the bank reconciliation. PreencheTesourariaDemonstracao precedes the
 * cheque movements, which need its current account. Refusals handed back as a value are turned
 * into an Error here.
 */
#include "shell/demo_finance_data.h"

#include "shell/demo_data.h"

#include "collection/carteira_cobranca.h"
#include "collection/tipo_motor_boleto.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "receivables/formas_pgto.h"
#include "receivables/tipos_docto.h"
#include "receivables/titulo_manual.h"
#include "treasury/cheques.h"
#include "treasury/contas_correntes.h"
#include "treasury/contas_resultado.h"
#include "treasury/evento_caixa.h"
#include "treasury/historicos_centros.h"
#include "treasury/lancamento_caixa.h"
#include "treasury/livro_caixa.h"
#include "treasury/portador_caixa.h"
#include "treasury/registros_caixa.h"
#include "treasury/tdm_tesouraria.h"
#include "treasury/alineas.h"
#include "treasury/movimentacao_cheques.h"
#include "treasury/saldo_bancario.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

#include <tuple>
#include <utility>

namespace tarvo::shell {

namespace {

using namespace Qt::StringLiterals;

// A bank through the banks register's dataset, written by key.
void salvaBanco(db::Database &db, const UsuarioDemo &who, const QString &codigo,
                const QString &nome)
{
    // The dataset is opened on the company's banks, and the new row takes the company code
    // explicitly because the filter parameter does not fill it in.
    db::Dataset bancos(db);
    bancos.setSql(u"SELECT * FROM CB_BANCOB WHERE COD_EMP = :COD_EMP"_s);
    bancos.ParamByName(u"COD_EMP"_s).SetValue(who.company);
    bancos.setUpdateTable(u"CB_BANCOB"_s);
    bancos.Open();
    bancos.Append();
    bancos.FieldByName(u"COD_EMP"_s).SetValue(who.company);
    bancos.FieldByName(u"COD_BAN"_s).SetValue(codigo);
    bancos.FieldByName(u"NOME"_s).SetValue(nome);
    bancos.FieldByName(u"BANCO_FIDC"_s).SetValue(u"N"_s);
    // The transaction spans just the write; an exception from Post leaves before the commit is
    // reached.
    db::Transaction tx(db);
    bancos.Post();
    tx.commit();
}

// A file written whole, owner-only, or an error naming it.
void gravaArquivo(const QString &caminho, const QByteArray &conteudo)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed or short
    // write leaves an earlier file of that name as it was.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit())
        throw Error(u"Não foi possível gravar o arquivo %1."_s.arg(caminho));
    // The permissions are set after the commit because the file has its final name only from then
    // on.
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A plain grey 24-bit bitmap standing in for a bank's logo (the demo banks are fictional).
QByteArray logotipoFicticio()
{
    // The 24-bit format uses three bytes per pixel and pads each row to a multiple of 4 bytes. A
    // width such as 121 would give 363 bytes and need one byte of padding per row, which this code
    // does not write.
    constexpr int largura = 120, altura = 40, linha = largura * 3; // 360: already a multiple of 4
    constexpr int pixels = linha * altura;
    QByteArray bmp;
    // Appends the lowest bytes of a value, least significant first, as the bitmap format requires
    // on any machine. The file size 14454 is 0x3876, so it is written as 76 38 00 00.
    const auto le = [&bmp](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    };
    bmp.append("BM");
    // The total size is the 14-byte file header, the 40-byte information header and 360 * 40 =
    // 14400 bytes of pixels: 14454.
    le(54 + pixels, 4);
    le(0, 4);
    // The pixels start right after both headers, 14 + 40 = 54; a larger header or a colour table
    // would move this offset and the total above.
    le(54, 4);
    // The information header starts here with its own length. The fields after it have fixed
    // widths and a fixed order, so none can be dropped even when it is zero.
    le(40, 4);
    le(largura, 4);
    le(altura, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(pixels, 4);
    // The resolution is in pixels per metre, across and then down: 2835 is about 72 dots per inch.
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    // With all three colour bytes equal to 0xC0 each pixel is a light grey, and the order of rows
    // or colours makes no difference.
    bmp.append(QByteArray(pixels, char(0xC0)));
    return bmp;
}

// The portfolio's folders under the home folder (remittances, returns, logos) and its print
// layout, the own engine's template; the columns that name them.
QVariantMap arquivosCobranca(const QStringList &bancos)
{
    const QString base = homePath(u"Cobranca"_s);
    // The keys are the portfolio's column names, so the map can be merged straight into its
    // values. The paths end in a slash, which lets a file name be appended directly.
    const QVariantMap pastas{{u"DIRREMESSA"_s, base + u"/Remessa/"_s},
                             {u"DIRRETORNO"_s, base + u"/Retorno/"_s},
                             {u"DIRARQLOGOTIPO"_s, base + u"/Logotipos/"_s}};
    // mkpath also creates missing parents and succeeds when the folder exists. It thereby creates
    // the base folder too, which the layout file below is written into.
    for (const QVariant &pasta : pastas)
        if (!QDir().mkpath(pasta.toString()))
            throw Error(u"Não foi possível criar a pasta %1."_s.arg(pasta.toString()));
    // Each logo is named after its bank's code, for example 237.bmp.
    for (const QString &banco : bancos)
        gravaArquivo(pastas.value(u"DIRARQLOGOTIPO"_s).toString() + banco + u".bmp"_s,
                     logotipoFicticio());
    // The wallet's layout keeps the older extension; its content is the own engine's template.
    QFile modelo(u":/modelos/boleto_padrao.json"_s);
    // The template is read from the resources built into the program, so opening it fails only
    // when it was not built in, not because of the home folder.
    if (!modelo.open(QIODevice::ReadOnly))
        throw Error(u"O modelo padrão de boleto não acompanha esta instalação."_s);
    const QString layout = base + u"/boleto.fr3"_s;
    gravaArquivo(layout, modelo.readAll());
    QVariantMap colunas = pastas;
    colunas.insert(u"DIR_IMPRESSAO_ACBR"_s, layout);
    return colunas;
}

// A payment form through the form's own checks and save; its code.
int salvaFormaPagto(db::Database &db, const UsuarioDemo &who, const QString &descricao,
                    bool geraCr, bool cheque = false)
{
    // The checks run before the save, so a refused form writes nothing and its message reaches the
    // caller as an Error. The callers here ignore the returned code and later find the form by its
    // description.
    receivables::FormaPagto forma;
    forma.descricao = descricao;
    forma.cheque = cheque ? u"S"_s : u"N"_s;
    forma.fluxoCaixa = u"S"_s;
    forma.geraCr = geraCr;
    if (const receivables::ChecagemFormaPagto c = receivables::ValidaCampos(db, who.company, forma);
        !c.ok())
        throw Error(c.mensagem);
    return receivables::GravaFormaPagto(db, who.company, forma);
}

} // namespace

CarteiraDemo PreencheCobrancaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const QString banco = QString::fromUtf16(DemoBoletoBank);
    salvaBanco(db, who, banco, u"SANTANDER DEMO"_s);
    salvaBanco(db, who, u"237"_s, u"BRADESCO DEMO"_s);
    // The types are seeded before the query below, which looks one of them up by bank and type
    // name to link the portfolio to it.
    collection::SemeiaTiposCobrancaRy(db, who.company);
    const QVariant tipo = db.scalar(u"SELECT COD_TIPO FROM CB_ACBR_TIPO_COBRANCA WHERE COD_EMP = ?"
                                    " AND COD_BAN = ? AND TIPO_COBRANCA = 'RycobSantander'"_s,
                                    {who.company, banco});
    // The portfolio the register saves: its new-row defaults, the own engine and the
    // Santander fields its engine checks; the agency, beneficiary code and account are
    // fictional.
    QVariantMap v = collection::ValoresNovaCarteira();
    const CarteiraDemo carteira{banco, QString::fromUtf16(DemoBoletoWallet)};
    const QVariantMap santander{
             {u"COD_BAN"_s, banco},
              {u"COD_CAR"_s, carteira.carteira},
              {u"DESCRICAO"_s, u"COBRANCA SIMPLES DEMO"_s},
              {u"TIPO_IMPRESSAO"_s, collection::TipoImpressaoDoMotor(collection::TipoMotorBoleto::Ry)},
              {u"COD_TIPO_COBRANCA"_s, tipo},
              {u"AGENCIA"_s, u"1234"_s},
              {u"DIGITO_AGENCIA"_s, u"5"_s},
              {u"CONTACORRENTE"_s, u"130012345"_s},
              {u"DIGITO_CONTA"_s, u"6"_s},
              {u"COD_CEDENTE"_s, u"7654321"_s},
              {u"MODALIDADE"_s, u"101"_s},
              {u"CARTEIRA"_s, u"101"_s},
              {u"LAYOUT_ARQ_REM"_s, u"CNAB400"_s},
              {u"TIPO_COBRANCA"_s, u"I"_s},
              {u"NOSSONUMERO"_s, 1},
              {u"SEQ_REMESSA"_s, 1},
              {u"LOCAL_PAGTO"_s, u"Pagável em qualquer banco até o vencimento"_s}};
    // Inserting into a QVariantMap replaces the value of an existing key, so the defaults survive
    // only for columns not listed above. The file columns are merged after these and would win
    // over both.
    for (auto it = santander.cbegin(); it != santander.cend(); ++it)
        v.insert(it.key(), it.value());
    // Both banks get a logo file although only the first one gets a portfolio here.
    const QVariantMap arquivos = arquivosCobranca({banco, u"237"_s});
    for (auto it = arquivos.cbegin(); it != arquivos.cend(); ++it)
        v.insert(it.key(), it.value());
    collection::GravaCarteira(db, std::nullopt, {who.company, banco, carteira.carteira}, v, {});
    // The bank and wallet pair is the key the portfolio was just saved under, together with the
    // company, so the caller can address it without a search.
    return carteira;
}

void PreencheFinanceiroDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // DINHEIRO is saved with geraCr off and BOLETO with it on. Both descriptions are searched for
    // literally by later functions in this file, so renaming one here means changing those queries
    // too.
    salvaFormaPagto(db, who, u"DINHEIRO"_s, false);
    salvaFormaPagto(db, who, u"BOLETO"_s, true);
    // The types the demo's titles, settlements and test boletos name.
    for (const auto &[codigo, descricao] :
         {std::pair{u"NF", u"NOTA FISCAL"}, {u"PD", u"PEDIDO"}, {u"DP", u"DUPLICATA"},
          {receivables::TipoDoctoBoletoTeste, u"BOLETO TESTE"}}) {
        // The first pair in the list sets the element type, two char16_t pointers, and the other
        // braces follow it; the texts become QString only here.
        const receivables::TipoDocto tipo{QString::fromUtf16(codigo),
                                          QString::fromUtf16(descricao), false};
        // The result converts to true when the type was refused, so the branch is the failure
        // case.
        if (const receivables::RecusaTipoDocto r =
                receivables::GravaTipoDocto(db, who.company, tipo, true))
            throw Error(r.mensagem);
    }
}

void PreencheCaixaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // The order follows the references: the group first, then the events that name group 1, then
    // the cash boxes, and last the parameters that name the events 1.01 and 2.01.
    treasury::GravaGrupoCaixa(db,
                              {.codEmp = who.company, .codFil = 1, .codGrupo = 1,
                               .descricao = u"OPERACIONAL"_s, .tipo = 0},
                              true, who.name);
    // The last text of each tuple goes into debCred: C for the receipts event and D for the
    // expenses event.
    for (const auto &[codigo, descricao, tipo] :
         {std::tuple{u"1.01", u"RECEBIMENTOS", u"C"}, {u"2.01", u"DESPESAS", u"D"}}) {
        treasury::EventoCaixa e;
        e.codEmp = who.company;
        e.codFil = 1;
        e.codCta = QString::fromUtf16(codigo);
        e.descricao = QString::fromUtf16(descricao);
        e.debCred = QString::fromUtf16(tipo);
        e.codGrupo = 1;
        treasury::GravaEventoCaixa(db, e, true, who.name);
    }
    const QDate hoje = QDate::currentDate();
    // The opening balance is dated the day before the month starts, so the whole current month
    // lies after it. Run on 15 May, inicio is 1 May and the balance is dated 30 April.
    const QDate inicio(hoje.year(), hoje.month(), 1);
    for (const auto &[descricao, saldo] : {std::pair{u"CAIXA", 500.0}, {u"BANCO", 10000.0}}) {
        treasury::CadastroPortadorCaixa p;
        p.codEmp = who.company;
        p.descricao = QString::fromUtf16(descricao);
        p.usuarios = {who.user};
        // The code comes from the save, and the initialisation needs it; the box therefore has to
        // be stored before its balance.
        const int cod = treasury::GravaPortadorCaixa(db, p, who.name);
        treasury::InicializaPortadorCaixa(db, who.company, 1, cod, inicio.addDays(-1), saldo,
                                          who.nickname, hoje);
    }
    treasury::GravaParametrosCaixa(db,
                                   {.codEmp = who.company, .codFil = 1,
                                    .codCtaLiqRec = u"1.01"_s, .codCtaLiqPag = u"2.01"_s},
                                   true, who.name);
    // Settlements of invoices paid in cash go to the cash box.
    const QVariant caixa = db.scalar(
        u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = ? AND DESCRICAO = 'CAIXA'"_s,
        {who.company});
    const QVariant dinheiro = db.scalar(
        u"SELECT COD_FPG FROM PV_FPG WHERE COD_EMP = ? AND DESCRICAO = 'DINHEIRO'"_s,
        {who.company});
    // The cash box is stored just above, but the DINHEIRO form comes from
    // PreencheFinanceiroDemonstracao. If either row is absent the parameter is skipped without an
    // error, so a wrong order of calls would show only in the missing row.
    if (!caixa.isNull() && !dinheiro.isNull())
        treasury::GravaParametroLancamentoCaixa(
            db,
            {.codEmp = who.company, .codFil = 1, .tipoDocto = u"NF"_s, .codFpg = dinheiro.toInt(),
             .codPort = caixa.toInt(), .descricao = u"DINHEIRO NA NOTA"_s},
            who.name);
}

void PreencheLancamentosCaixaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // The codes were given out when the boxes were saved, so they are looked up by description; a
    // description with no row gives 0.
    const auto portador = [&](const char16_t *descricao) {
        return db
            .scalar(u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = ? AND DESCRICAO = ?"_s,
                    {who.company, QString::fromUtf16(descricao)})
            .toInt();
    };
    treasury::LancamentoManual deposito;
    deposito.codFil = 1;
    // One entry carries both sides of the transfer: the cash box with the D event 2.01 and, in the
    // Cp fields, the bank with the C event 1.01. Swapping the two events would reverse the meaning
    // of the 100 moved.
    deposito.codPort = portador(u"CAIXA");
    deposito.codCta = u"2.01"_s;
    deposito.data = QDate::currentDate();
    deposito.vrMovim = 100;
    deposito.historico = u"DEPOSITO DO CAIXA NO BANCO"_s;
    deposito.codPortCp = portador(u"BANCO");
    deposito.codCtaCp = u"1.01"_s;
    deposito.usuarioCad = who.nickname;
    treasury::GravaLancamentoManual(db, who.company, deposito, std::nullopt, true, who.name);
}

void PreencheTituloReceberDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const QDate hoje = QDate::currentDate();
    receivables::TituloReceber t;
    t.chave = {.company = who.company, .codDiv = 1, .titulo = 0, .tipo = u"DP"_s,
               .serie = receivables::SerieTituloManual(u"DP"_s, QString())};
    // The customer with the lowest code is taken, so the company's customers must be stored first;
    // with none, MIN gives NULL and the code becomes 0.
    t.codCli = db.scalar(u"SELECT MIN(COD_CLI) FROM TCLIENTES WHERE COD_EMP = ?"_s,
                         {who.company})
                   .toInt();
    t.data = hoje;
    t.valor = 300;
    t.obs = u"TITULO DIGITADO"_s;
    // A forecast: no boleto is issued for it until it becomes actual.
    t.operacao = u"P"_s;
    // The two instalments of 150 add up to the title's 300, due 30 and 60 days from today. The
    // amounts are written separately, so a change to one needs the other changed as well.
    QList<receivables::ParcelaTitulo> parcelas;
    for (int n = 1; n <= 2; ++n) {
        receivables::ParcelaTitulo p;
        p.parcela = n;
        p.vrPar = 150;
        p.dtVecto = hoje.addDays(30 * n);
        // Every instalment is checked before the title is saved, so a refusal leaves nothing of it
        // in the database.
        if (const QString r = receivables::RecusaParcelaTitulo(p, hoje); !r.isEmpty())
            throw Error(r);
        parcelas << p;
    }
    receivables::GravaTituloReceber(db, t, parcelas, who.name, who.user);
}

void PreencheTesourariaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    treasury::SemeiaTesourariaEmpresa(db, who.company);
    // The form a cheque is received or paid with.
    salvaFormaPagto(db, who, u"CHEQUE"_s, false, true);
    treasury::GravaContaCorrente(db, {.codEmp = who.company,
                                      .codFil = 1,
                                      .codBan = u"001"_s,
                                      .agencia = u"1234"_s,
                                      .contaCorrente = u"56789-0"_s});
    // A customer's cheque received at the counter, free to pay a supplier. No receivable title
    // here: a title in the demo before the day changes the day's plans (see the clerk's day,
    // which pays a title by cheque).
    QSqlQuery q = db.exec(u"SELECT COD_CLI, RAZAO_SOCIAL FROM TCLIENTES WHERE COD_EMP = ?"
                          " ORDER BY COD_CLI"_s,
                          {who.company});
    // Without a customer there is no name for the cheque and the function ends quietly; the
    // payment form and the current account are already stored by then.
    if (!q.next())
        return;
    const QDate hoje = QDate::currentDate();
    treasury::ChequeRegistro c;
    c.codEmp = who.company;
    c.codFil = 1;
    c.codBan = u"341"_s;
    c.agencia = u"0123"_s;
    c.contaCorrente = u"45678-9"_s;
    c.numCheq = u"000101"_s;
    // The key is built from the bank, agency, account and number, so those four fields must be
    // filled before this line.
    c.cmc7 = treasury::ChaveDigitadaCheque({c.codBan, c.agencia, c.contaCorrente, c.numCheq});
    c.valorCheq = 250;
    c.dataPagto = hoje.addDays(10);
    c.dataMovto = hoje;
    // The name is trimmed first and then cut to 50 characters, so leading blanks do not use up the
    // length. It is copied while the query is still on its row, since finish below releases the
    // result.
    c.nomeCheque = q.value(1).toString().trimmed().left(50);
    c.dtEmissao = hoje.startOfDay();
    c.usuarioEmissao = who.nickname;
    // The query is closed before the cheque is written, so no result set stays open on the
    // connection during the save.
    q.finish();
    treasury::GravaCheque(db, c, {});
}

// The cheque movements' demo rows, through their rules: a return reason, two customer cheques
// moved from available (one deposited into the current account, one returned with the reason),
// and yesterday's balance of the account.
void PreencheMovimentoChequesDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // The reasons are one table for every company.
    bool temAlinea = false;
    // Another company may already have brought in reason 11, so it is added only when the list
    // does not contain it.
    for (const treasury::Alinea &a : treasury::Alineas(db))
        temAlinea = temAlinea || a.codAlinea == 11;
    if (!temAlinea)
        treasury::GravaAlinea(db, {11, u"CHEQUE SEM FUNDOS - 1A APRESENTACAO"_s}, true);
    const QVariant conta = db.scalar(
        u"SELECT MIN(COD_CC) FROM TS_CONTACORRENTE WHERE COD_EMP = ? AND COD_FIL = 1"_s,
        {who.company});
    // MIN returns a row even when the branch has no account, so the test is for NULL and not for
    // an empty result. The return comes before any cheque is created, while the reason above stays
    // stored.
    if (conta.isNull())
        return;
    const QDate hoje = QDate::currentDate();
    // Saves a received cheque and returns its id for the move below. The dates keep a believable
    // order: received five days ago, payable two days ago and moved yesterday. The two cheques
    // differ in number, which also makes their keys differ.
    const auto recebido = [&](const QString &numero, double valor) {
        treasury::ChequeRegistro c;
        c.codEmp = who.company;
        c.codFil = 1;
        c.codBan = u"237"_s;
        c.agencia = u"0456"_s;
        c.contaCorrente = u"11223-4"_s;
        c.numCheq = numero;
        c.cmc7 = treasury::ChaveDigitadaCheque({c.codBan, c.agencia, c.contaCorrente, c.numCheq});
        c.valorCheq = valor;
        c.dataPagto = hoje.addDays(-2);
        c.dataMovto = hoje.addDays(-5);
        c.nomeCheque = u"CLIENTE DEMONSTRACAO"_s;
        return treasury::GravaCheque(db, c, {});
    };
    const auto move = [&](int id, treasury::SituacaoCheque destino) {
        // The selection is kept in the database: the cheque is marked here and ChequesSelecionados
        // reads the marks back by company, not by id. Marking must come first, or the movement
        // would not include this cheque.
        treasury::MarcaCheques(db, who.company, treasury::SituacaoCheque::Disponivel, {id});
        treasury::MovimentacaoCheques m;
        m.company = who.company;
        m.codFil = 1;
        m.origem = treasury::SituacaoCheque::Disponivel;
        m.destino = destino;
        m.data = hoje.addDays(-1);
        // The account and the reason are filled in for both destinations, so the same lambda
        // serves the deposit and the return.
        m.codCc = conta.toInt();
        m.codAlinea = 11;
        m.usuario = who.name;
        m.selecionados = treasury::ChequesSelecionados(db, who.company);
        treasury::AplicaMovimentacaoCheques(db, m);
    };
    move(recebido(u"000201"_s, 180), treasury::SituacaoCheque::Depositado);
    move(recebido(u"000202"_s, 95.5), treasury::SituacaoCheque::Devolvido);
    // The balance carries the date of the movements. 10180 equals the 10000 that BANCO opens with
    // plus the deposited cheque of 180; the returned cheque of 95.5 is not in it.
    treasury::GravaSaldoBancario(db, {who.company, 1, conta.toInt(), hoje.addDays(-1), 10180.0});
}

void PreencheConciliacaoBancoDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // The box made by PreencheCaixaDemonstracao is saved a second time with its bank details, so
    // its code and branch are read back first. Unlike a missing customer or account elsewhere, a
    // missing box is an error here.
    QSqlQuery q = db.exec(u"SELECT COD_PORT, COD_FIL FROM CX_PORTADOR WHERE COD_EMP = ? AND"
                          " DESCRICAO = 'BANCO'"_s,
                          {who.company});
    if (!q.next())
        throw Error(u"Portador BANCO da demonstração não encontrado."_s);
    treasury::CadastroPortadorCaixa p;
    p.codEmp = who.company;
    p.codFil = q.value(1).toInt();
    // A filled codPort identifies the box already stored; the first save leaves the field empty
    // because the code does not exist yet.
    p.codPort = q.value(0).toInt();
    q.finish();
    p.descricao = u"BANCO"_s;
    // The bank's code is text in the billing portfolio and a number here, so leading zeros
    // disappear: a text of 033 would become 33.
    p.codBan = QString::fromUtf16(DemoBoletoBank).toInt();
    p.agencia = QString::fromUtf16(DemoBancoAgencia);
    p.cc = QString::fromUtf16(DemoBancoConta);
    p.concPort = u"S"_s;
    p.pathOfx = homePath(u"Extratos"_s);
    p.fpgPad = db.scalar(u"SELECT MIN(COD_PAGTO) FROM TCPG WHERE COD_EMP = ?"_s, {who.company});
    p.titSerie = u"1"_s;
    p.titEspecie = u"DM"_s;
    // The record is built from scratch, so the user and the description are given again along with
    // the new fields.
    p.usuarios = {who.user};
    // The check runs on the completed record, after all the fields above are set and before
    // anything is written.
    if (const QString r = treasury::RecusaCadastroPortador(p); !r.isEmpty())
        throw Error(r);
    treasury::GravaPortadorCaixa(db, p, who.name);
    const QVariant boleto = db.scalar(
        u"SELECT COD_FPG FROM PV_FPG WHERE COD_EMP = ? AND DESCRICAO = 'BOLETO'"_s, {who.company});
    // This pairs invoices paid by BOLETO with the bank, as the DINHEIRO parameter pairs them with
    // the cash box. The form must already have been stored by PreencheFinanceiroDemonstracao.
    treasury::GravaParametroLancamentoCaixa(db,
                                            {.codEmp = who.company,
                                             .codFil = p.codFil,
                                             .tipoDocto = u"NF"_s,
                                             .codFpg = boleto.toInt(),
                                             .codPort = *p.codPort,
                                             .descricao = u"BOLETO NO BANCO"_s},
                                            who.name);
}

void PreencheFluxoCaixaDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    treasury::TdmTesouraria dm(db);
    // Today is taken from the database server and read once, so all periods line up on the same
    // day even if the workstation's clock differs or midnight passes during the loop.
    const QDate hoje = db::DataServidor(db).date();
    for (int n = 1; n <= treasury::kPeriodosFluxoCaixa; ++n) {
        // Forecast weeks run forward from today, both ends included: period 1 covers today to day
        // 6, period 2 day 7 to day 13. The -1 keeps neighbouring weeks from sharing a day.
        const treasury::PeriodoFluxoCaixa previsto{n, hoje.addDays(7 * (n - 1)),
                                                   hoje.addDays(7 * n - 1)};
        // Realised weeks end yesterday with period 7: it runs from 7 days ago to 1 day ago, and
        // period 1 from 49 to 43 days ago. The 8 and 7 are fixed for that seventh week and do not
        // follow kPeriodosFluxoCaixa.
        const treasury::PeriodoFluxoCaixa realizado{n, hoje.addDays(-7 * (8 - n)),
                                                    hoje.addDays(-7 * (7 - n) - 1)};
        // A returned value is the refusal's text, and an empty result means the period was stored.
        if (const auto r = dm.GravaPeriodo(who.company, treasury::TipoFluxoCaixa::Previsto,
                                           previsto))
            throw Error(*r);
        if (const auto r = dm.GravaPeriodo(who.company, treasury::TipoFluxoCaixa::Realizado,
                                           realizado))
            throw Error(*r);
    }
}

} // namespace tarvo::shell

namespace tarvo::shell {

void PreencheResultadoDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    using namespace Qt::StringLiterals;
    // Parents stand before their children, and each code extends its parent's by one segment, as
    // 3.1.1.01.0001 extends 3.1.1.01. The accounts with others below them carry S and the two at
    // the lowest level carry A. The loop saves in this order, so a new account belongs after its
    // parent.
    const struct {
        const char16_t *codigo;
        int reduzido;
        const char16_t *tipo, *descricao;
    } contas[] = {{u"3", 300, u"S", u"DESPESAS"},
                  {u"3.1", 310, u"S", u"DESPESAS OPERACIONAIS"},
                  {u"3.1.1", 311, u"S", u"DESPESAS ADMINISTRATIVAS"},
                  {u"3.1.1.01", 3111, u"S", u"OCUPACAO"},
                  {u"3.1.1.01.0001", 31111, u"A", u"ALUGUEL"},
                  {u"3.1.1.01.0002", 31112, u"A", u"ENERGIA ELETRICA"}};
    for (const auto &c : contas) {
        treasury::ContaResultado conta;
        conta.codEmp = who.company;
        conta.codConta = QString::fromUtf16(c.codigo);
        conta.codReduzido = c.reduzido;
        conta.descricao = QString::fromUtf16(c.descricao);
        conta.flagSintAnalit = QString::fromUtf16(c.tipo);
        conta.natContas = u"04"_s;
        conta.dtCadastro = QDate::currentDate();
        treasury::GravaContaResultado(db, conta, true);
    }
    for (const auto &[codigo, descricao] :
         {std::pair{u"1", u"ADMINISTRATIVO"}, {u"2", u"COMERCIAL"}})
        treasury::GravaCentroCusto(db,
                                   {who.company, QString::fromUtf16(codigo), u"A"_s,
                                    QString::fromUtf16(descricao), {}},
                                   true);
    treasury::GravaHistoricoPadrao(db, {who.company, 0, u"PAGAMENTO DE DESPESAS DIVERSAS"_s,
                                        u"DIVERSAS"_s});
}

} // namespace tarvo::shell
