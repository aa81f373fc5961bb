#include "logistics/boletos_romaneio.h"

#include "collection/boleto_numeros.h"
#include "collection/boleto_rotinas.h"
#include "collection/boleto_textos.h"
#include "collection/cobranca_rotinas.h"
#include "collection/emite_boleto.h"
#include "collection/emissao_boleto.h"
#include "collection/emissao_boleto_passos.h"
#include "collection/motor_boleto.h"
#include "collection/opcoes_carteira.h"
#include "collection/tdm_cobranca.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "receivables/cancela_baixa_receber.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"

#include <QRegularExpression>

#include <memory>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;
using collection::MotorBoleto;
using receivables::EntradasBoleto;
using receivables::ParametrosBoleto;

namespace {

// A refusal whose box is already kept: the run ends as the caller decides.
struct FimCorrida {
    bool gravaFeitos = false; // commit and print the boletos made before
};

// A step's failure: its sentence and the original error.
class FalhaPasso : public Error {
public:
    using Error::Error;
};

template <class F> auto passo(const char16_t *frase, F &&f)
{
    try {
        return f();
    } catch (const FalhaPasso &) {
        throw;
    } catch (const FimCorrida &) {
        throw;
    } catch (const std::exception &e) {
        throw FalhaPasso(QString::fromUtf16(frase) + u" Msg.Original: "_s + errorMessage(e));
    }
}

// A text longer than its CB_BOLETOCOBRANCA column is refused naming the field, never cut: the
// same on both engines, and nothing of the boleto is lost unseen.
QString cabeTexto(const QString &coluna, const QString &valor)
{
    const db::TableDef *t = db::findTable(u"CB_BOLETOCOBRANCA"_s);
    const db::ColumnDef *c = t ? t->column(coluna) : nullptr;
    if (c && c->length > 0 && valor.size() > c->length)
        throw Error(u"O campo %1 do boleto aceita %2 caracteres: \"%3\"."_s.arg(coluna)
                        .arg(c->length)
                        .arg(valor));
    return valor;
}

// A value the boleto's money columns (NUMERIC(9,2)) cannot hold is refused, naming the field.
void cabeValor(const char *campo, double valor)
{
    if (std::abs(valor) >= 10'000'000.0)
        throw Error(u"Valor %1 não cabe no campo %2 do boleto."_s.arg(
            formatFloat(u"#,##0.00"_s, valor), QString::fromLatin1(campo)));
}

db::Dataset &preparaLista(collection::TdmCobranca &dm, const db::RowSet &rs)
{
    db::Dataset &d = dm.prc_EmiBolSinRomID;
    d.Close();
    d.clearFields();
    d.clearFieldDefs();
    for (const QString &c : rs.columns) {
        if (c == u"BOLVLR"_s)
            d.addFieldDef(c, db::FieldType::Numeric, 0, false, 2);
        else if (c == u"BOLDATVCT"_s || c == u"BOLDATEMI"_s)
            d.addFieldDef(c, db::FieldType::DateTime);
        else if (c == u"COD_FIL"_s || c == u"CLICOD"_s || c == u"CLICOD_1"_s ||
                 c == u"EMPCOD"_s || c == u"COD_PAGTO"_s || c == u"BOLSEUNUM"_s ||
                 c == u"PRCNUM"_s)
            d.addFieldDef(c, db::FieldType::Integer);
        else
            d.addFieldDef(c, db::FieldType::String, 250);
    }
    for (const char *c : {"NOSSONUMERO", "NOSSONUMERO_DV", "SEUNUMERO"})
        d.addFieldDef(QString::fromLatin1(c), db::FieldType::String, 20);
    d.CreateDataSet();
    for (qsizetype i = 0; i < rs.size(); ++i) {
        d.Append();
        for (qsizetype c = 0; c < rs.columns.size(); ++c) {
            QVariant v = rs.rows.at(i).value(c);
            if (v.typeId() == QMetaType::QDate)
                v = QDateTime(v.toDate(), QTime(0, 0));
            d.FieldByName(rs.columns.at(c)).SetValue(v);
        }
        d.Post();
    }
    d.First();
    return d;
}

} // namespace

// The state of one run.
struct EmissaoBoletosRomaneio::Corrida {
    EmissaoBoletosRomaneio &e;
    const PedidoBoletosRomaneio &pedido;
    db::Database &db;
    QString modo;          // DEF_BAN_CAR_BOLETOS
    bool agrupa = false;   // HAB_AGRUPAMENTO_BOL_ROMCARGA "S"
    bool porParcela = false; // HAB_AGRUPAMENTO_BOL_ROMCARGA "N": n is the instalment
    bool novaGeracao = false;
    int gerados = 0;
    // the engine of the last portfolio met, whose batch the run prints
    collection::TipoMotorBoleto motorUltimo = collection::TipoMotorBoleto::Nenhum;
    QString banco, carteira;
    ResultadoBoletosRomaneio r;

    db::Dataset &lista() { return e.dm_.prc_EmiBolSinRomID; }
    QString campo(const char *c) { return lista().FieldByName(QString::fromLatin1(c)).AsString(); }
    int inteiro(const char *c) { return lista().FieldByName(QString::fromLatin1(c)).AsInteger(); }
    // The row's due date; none when the row has none.
    QDateTime vencimentoDaLista()
    {
        const QVariant v = lista().FieldByName(QStringLiteral("BOLDATVCT")).Value();
        return v.isNull() ? QDateTime() : db::toDateTime(v);
    }
    QString carteiraCampo(const char *c)
    {
        return e.dm_.qry_CarCob.FieldByName(QString::fromLatin1(c)).AsString();
    }

    // The row's minimum value for a boleto is not reached.
    bool abaixoDoMinimo()
    {
        const QVariant minimo = passo(u"Erro ao consultar valor mínimo para emissão do boleto!", [&] {
            return db.scalar(u"SELECT VLR_MIN_EMI FROM TCPG_COBRANCA WHERE COD_EMP = ?"
                             " AND COD_PAGTO = ? AND COD_FIL = ? AND TIPO = ?"_s,
                             {e.company_, inteiro("COD_PAGTO"), inteiro("COD_FIL"),
                              campo("TITTIP").trimmed()});
        });
        return !minimo.isNull() && minimo.toDouble() > lista().FieldByName(u"BOLVLR"_s).AsFloat();
    }

    // The customer's analytic rows with the boleto row's payment condition, type and branch,
    // and the count of all of them (the cost is spread over every one).
    struct Analiticas {
        db::RowSet rows;
        QList<qsizetype> iguais;
    };
    Analiticas analiticas()
    {
        Analiticas a;
        a.rows = passo(u"Erro ao consultar os títulos analíticos!", [&] {
            return SP_ERP_CONSBOLETOSAEMITIRANALITICOPORROMID(db, e.company_, pedido.romId,
                                                              inteiro("CLICOD"));
        });
        for (qsizetype i = 0; i < a.rows.size(); ++i)
            if (a.rows.value(i, u"COD_PAGTO"_s).toInt() == inteiro("COD_PAGTO") &&
                a.rows.value(i, u"TITTIP"_s).toString().trimmed() == campo("TITTIP").trimmed() &&
                a.rows.value(i, u"COD_FIL"_s).toInt() == inteiro("COD_FIL"))
                a.iguais.append(i);
        return a;
    }

    QString demonstrativo(const Analiticas &a)
    {
        QString d = passo(u"Erro ao obter nome fantasia do cliente para impressão no boleto!", [&] {
            return receivables::RetornaDescricaoCliente(
                db, carteiraCampo("IMP_NOMEFANTASIA").trimmed(),
                carteiraCampo("IMP_DESCR_CLI").trimmed(), e.company_, inteiro("CLICOD"));
        });
        if (!agrupa)
            return d + u" Título: "_s + campo("BOLSEUNUM") + u" R$"_s +
                   formatFloat(u"#,##0.00"_s, lista().FieldByName(u"BOLVLR"_s).AsFloat()) +
                   u" Parcela : "_s + campo("PARCELA");
        for (const qsizetype i : a.iguais) {
            d += u" Título: "_s + a.rows.value(i, u"BOLSEUNUM"_s).toString();
            const QString parcela = a.rows.value(i, u"PARCELA"_s).toString();
            if (!parcela.trimmed().isEmpty())
                d += u" "_s + parcela;
            d += u" R$"_s + formatFloat(u"#,##0.00"_s, a.rows.value(i, u"BOLVLR"_s).toDouble());
        }
        return d;
    }

    qint64 incluiBoleto(qint64 nosso, const QString &seu, double custo, double valor,
                        const QDate &emissao, const QString &demo, const QString &instrucao)
    {
        cabeValor("VLR_BOLETO", valor);
        return passo(u"Erro ao incluir boleto no banco de dados!", [&] {
            const double multa = ArredondaValor(
                e.dm_.qry_CarCob.FieldByName(u"VLR_MULTA"_s).AsFloat() / 100 * valor, 2);
            const auto cli = [&](const char *coluna, const char *origem) {
                return cabeTexto(QString::fromLatin1(coluna), campo(origem));
            };
            collection::SP_ERP_INCCE_BOLETOCOBRANCA_Args b;
            b.PCOD_EMP = e.company_;
            b.PCOD_FIL = inteiro("COD_FIL");
            b.PCOD_BAN = banco;
            b.PCOD_CAR = carteira;
            b.PAGENCIA = cabeTexto(u"AGENCIA"_s, carteiraCampo("AGENCIA"));
            b.PCONTACORRENTE = cabeTexto(u"CONTACORRENTE"_s, carteiraCampo("CONTACORRENTE"));
            b.PNOSSONUMERO = QString::number(nosso);
            b.PSEUNUMERO = cabeTexto(u"SEUNUMERO"_s, seu);
            b.PDT_EMISSAO = QDateTime(emissao, QTime(0, 0));
            b.PDT_VENCTO = vencimentoDaLista();
            b.PVLR_BOLETO = valor;
            b.PTEXTO_DEMONSTRATIVO = cabeTexto(u"TEXTO_DEMONSTRATIVO"_s, demo);
            b.PTEXTO_INSTCAIXA = cabeTexto(u"TEXTO_INSTCAIXA"_s, instrucao);
            b.PPRAZO_PROTESTO = e.dm_.qry_CarCob.FieldByName(u"DIAS_PROTESTO"_s).AsInteger();
            b.PFLAG = u"0"_s;
            b.PCOD_CLI = inteiro("CLICOD");
            b.PCLI_CPFCNPJ = cli("CLI_CPFCNPJ", "CLICPFCNPJ");
            b.PCLI_RAZAOSOCIAL = cli("CLI_RAZAOSOCIAL", "CLIRAZSOC");
            b.PCLI_ENDERECO = cli("CLI_ENDERECO", "CLIEND");
            b.PCLI_BAIRRO = cli("CLI_BAIRRO", "CLIBAI");
            b.PCLI_CEP = cli("CLI_CEP", "CLICEP");
            b.PCLI_CIDADE = cli("CLI_CIDADE", "CLICID");
            b.PCLI_UF = cli("CLI_UF", "CLIUF");
            b.PVLR_MULTA = multa;
            b.PVR_ORIG_BOL = lista().FieldByName(u"BOLVLR"_s).AsFloat();
            b.PVR_CUSEMIBOL = custo;
            b.PCLI_NUMERO = campo("CLINUM");
            b.PCLI_COMPLEMENTO = campo("CLICOMPLEMENTO");
            return collection::SP_ERP_INCCE_BOLETOCOBRANCA(db, b).PBOLID;
        });
    }

    // The TradeMaster counter and the instalments' links (H).
    void gravaRetornos(qint64 nosso, double custo, const Analiticas &a)
    {
        QString tradeMaster;
        passo(u"Erro ao atualizar o Nosso Numero TradeMaster!", [&] {
            if (db.scalar(u"SELECT COUNT(*) FROM CD_PARAM_TRADEMASTER WHERE COD_EMP = ?"
                          " AND CARTEIRA_COBRANCA_TRADEMASTER = ?"_s,
                          {e.company_, carteira})
                    .toInt() > 0)
                tradeMaster = QString::number(
                    collection::AlocaNossoNumeroTradeMaster(db, e.company_, carteira));
        });
        const auto liga = [&](int titulo, const QString &tipo, int parcela, int filial,
                              const QString &serie, double parte) {
            collection::SP_ERP_ATUALIZABOLETOCR(db, {.PCOD_EMP = e.company_,
                                                     .PTITULO = titulo,
                                                     .PPARCELA = parcela,
                                                     .PBOLID = nosso,
                                                     .PTIPO = tipo.trimmed(),
                                                     .BOLDTVECT = vencimentoDaLista(),
                                                     .PVR_CUSEMIBOL = parte,
                                                     .PCOD_FIL = filial,
                                                     .PSERIE = serie.trimmed()});
        };
        if (!agrupa) {
            passo(u"Erro ao atualizar valores nos boletos emitidos!", [&] {
                liga(inteiro("BOLSEUNUM"), campo("TITTIP"), inteiro("PRCNUM"), inteiro("COD_FIL"),
                     campo("SERIE"), custo);
            });
        } else {
            // the cost is spread over every analytic row of the customer, in cents
            const QList<double> partes =
                receivables::RateiaCustoEmissao(custo, int(a.rows.size()));
            passo(u"Erro ao atualizar valores nos boletos emitidos (agrupa boletos)!", [&] {
                for (const qsizetype i : a.iguais)
                    liga(a.rows.value(i, u"BOLSEUNUM"_s).toInt(),
                         a.rows.value(i, u"TITTIP"_s).toString(),
                         a.rows.value(i, u"PRCNUM"_s).toInt(), a.rows.value(i, u"COD_FIL"_s).toInt(),
                         a.rows.value(i, u"SERIE"_s).toString(), partes.value(int(i)));
            });
        }
        if (novaGeracao && !tradeMaster.isEmpty() && tradeMaster.toLongLong() > 0)
            receivables::AtualizaStatusTradeMaster(db, e.company_, banco, carteira,
                                                   QString::number(nosso), u"I"_s,
                                                   tradeMaster + e.dm_.DigitoNossoNumeroACBr());
    }

    // The older portfolios' protest line of the demonstrative: "<br>", the text and the due
    // date plus DIAS_PROTESTO_IMP + 1 days.
    QString linhaProtesto()
    {
        const int dias = e.dm_.qry_CarCob.FieldByName(u"DIAS_PROTESTO_IMP"_s).AsInteger();
        const QString texto = carteiraCampo("TEXTO_PROTESTO");
        if (dias <= 0 || texto.isEmpty())
            return QString();
        const QDate vencimento = lista().FieldByName(u"BOLDATVCT"_s).AsDateTime().date();
        return u"<br>"_s + texto.toHtmlEscaped() + u" "_s +
               vencimento.addDays(dias + 1).toString(u"dd/MM/yyyy"_s);
    }

    void boleto();
    void executa();
    void imprime();
};

// One boleto row (E.6 to E.9, G.5 to G.14): the portfolio locked and read, the number checked
// and taken, the engine filled, the boleto recorded and linked.
void EmissaoBoletosRomaneio::Corrida::boleto()
{
    collection::TdmCobranca &dm = e.dm_;
    // locked to the commit: no other workstation takes the numbers of this run
    const bool existe = passo(u"Erro ao obter informações sobre a carteira de cobrança!", [&] {
        return receivables::TravaCarteira(dm, e.company_, banco, carteira);
    });
    if (!existe)
        return;
    const collection::MotorCarteira doMotor = collection::LeMotorCarteira(dm);
    // once a portfolio of the new generation is met, the rest of the run takes that road too
    novaGeracao = novaGeracao || doMotor.novaGeracao;
    motorUltimo = novaGeracao ? doMotor.tipo : collection::TipoMotorBoleto::CobreBem;
    MotorBoleto *motor = collection::MotorDaCarteira(dm, motorUltimo);
    if (!motor)
        throw FalhaPasso(u"ATENÇÃO! Boleto NÃO gerado! Carteira de cobrança não possui tipo de "
                         "impressão configurado (ACBr/CobreBem/Ry)! Entre em contato com o "
                         "Suporte Técnico!"_s);
    if (!motor->Instalado())
        throw FalhaPasso(collection::msgMotorNaoInstalado(motor->Nome()));
    const qint64 nosso = dm.qry_CarCob.FieldByName(u"NOSSONUMERO"_s).AsLargeInt();
    const std::optional<QString> duplicado = passo(u"Erro ao verificar duplicidade de boletos!", [&] {
        return receivables::RecusaBoletoExistente(db, e.company_, nosso, gerados, u"S"_s);
    });
    if (duplicado) {
        MensagemSistema(*duplicado, u"E"_s);
        // the older portfolios stop with what was made; the new generation goes on to the
        // next row, which meets the same number
        if (!novaGeracao)
            throw FimCorrida{gerados > 0};
        return;
    }
    const int n = porParcela ? inteiro("PRCNUM") : 1;
    const Analiticas a = agrupa ? analiticas() : Analiticas{};
    const double custo = passo(u"Erro ao obter custo de emissão do boleto!", [&] {
        receivables::CustoCarteira c;
        c.VLR_CUSEMIBOL = dm.qry_CarCob.FieldByName(u"VLR_CUSEMIBOL"_s).AsFloat();
        c.VLR_MINCUSEMI = dm.qry_CarCob.FieldByName(u"VLR_MINCUSEMI"_s).AsFloat();
        return receivables::ObtemCustoEmissaoBoleto(
            e.crp_, c, e.company_, inteiro("COD_FIL"), inteiro("COD_PAGTO"), campo("TITTIP"), banco,
            carteira, lista().FieldByName(u"BOLVLR"_s).AsFloat(), n);
    });
    const double valor = ArredondaValor(lista().FieldByName(u"BOLVLR"_s).AsFloat() + custo, 2);
    const int titulo = agrupa && !a.iguais.isEmpty()
                           ? a.rows.value(a.iguais.first(), u"BOLSEUNUM"_s).toInt()
                           : inteiro("BOLSEUNUM");
    const QString seu = receivables::UsaNumeroTituloBoleto(db, e.company_, banco, carteira)
                            ? QString::number(titulo) + u"-"_s + QString::number(n)
                            : QString::number(nosso);
    const QString demo = demonstrativo(a);
    const QDate emissao = e.crp_.Parametro("DATA_EMISSAO_BOLETO").toInt() != 0
                              ? db::DataServidor(db).date()
                              : lista().FieldByName(u"BOLDATEMI"_s).AsDateTime().date();
    passo(u"Erro ao atualizar o Nosso Numero no cadastro da Carteira de Cobrança!",
          [&] { receivables::TomaNossoNumero(db, e.company_, banco, carteira, nosso); });
    lista().Edit();
    lista().FieldByName(u"NOSSONUMERO"_s).SetValue(QString::number(nosso));
    lista().FieldByName(u"SEUNUMERO"_s).SetValue(seu);
    lista().Post();
    const QString mensagem = campo("MSG_BOLETO").trimmed();
    QString instrucao = mensagem.isEmpty() ? carteiraCampo("TEXTOINSTCAIXA") : mensagem;
    if (novaGeracao) {
        bool protesto = false;
        if (!receivables::MontaInstrucaoProtesto(
                dm.qry_CarCob, collection::OpcoesCarteira::DoDataset(dm.adodtsConfigAdic), lista(),
                QString(), campo("MSG_BOLETO"), instrucao, protesto, QDate()))
            throw FimCorrida{false};
    }
    ParametrosBoleto p;
    // the CobreBem account renders the demonstrative as HTML: names are text there, and only
    // the fixed line breaks are markup
    p.demonstrativo = novaGeracao ? demo : demo.toHtmlEscaped() + linhaProtesto();
    p.valorDocumento = valor;
    p.jurosDia = CalculaJurosDiario(valor, dm.qry_CarCob.FieldByName(u"VLR_JUROS"_s).AsFloat());
    p.manterLote = 1;
    p.titulo = titulo;
    p.tipo = agrupa && !a.iguais.isEmpty()
                 ? a.rows.value(a.iguais.first(), u"TITTIP"_s).toString().trimmed()
                 : campo("TITTIP").trimmed();
    p.serie = agrupa && !a.iguais.isEmpty() ? a.rows.value(a.iguais.first(), u"SERIE"_s).toString()
                                             : campo("SERIE");
    p.instrucao = campo("MSG_BOLETO");
    const EntradasBoleto entradas{dm.qry_CarCob, dm.adodtsConfigAdic, e.filiais_, lista(),
                                  dm,            e.crp_,              e.company_};
    const bool preenchido = novaGeracao ? receivables::EmiteBoletoCarteira(entradas, p)
                                        : receivables::EmiteBoletoCobreBem(entradas, *motor, p);
    if (!preenchido)
        throw FimCorrida{false};
    const qint64 bolId = incluiBoleto(nosso, seu, custo, valor, emissao, demo, instrucao);
    passo(u"Erro ao atualizar o Nosso Numero no boleto!", [&] {
        collection::AtualizaNossoNumeroBoleto(db, e.company_, bolId, nosso);
    });
    gravaRetornos(nosso, custo, a);
    ++gerados;
}

void EmissaoBoletosRomaneio::Corrida::imprime()
{
    if (gerados == 0)
        return;
    MotorBoleto *motor = collection::MotorDaCarteira(e.dm_, motorUltimo);
    if (!motor)
        motor = &e.dm_.RyBoleto();
    try {
        motor->Imprimir();
        r.impresso = true;
    } catch (const std::exception &x) {
        // the boletos stay committed: only their print failed
        MensagemSistema(u"Erro ao gerar os boletos do romaneio "_s + QString::number(pedido.romId) +
                            u" em tela! Salve esta mensagem e entre em contato com o suporte "
                            "técnico! Msg.Original: "_s +
                            errorMessage(x),
                        u"E"_s);
    }
}

void EmissaoBoletosRomaneio::Corrida::executa()
{
    collection::TdmCobranca &dm = e.dm_;
    const auto limpa = [&] {
        for (MotorBoleto *m : {&dm.DCOMConnCobreBemX(), &dm.ACBrBoleto(), &dm.RyBoleto()}) {
            m->LimpaLista();
            m->Desconecta();
        }
    };
    if (modo == u"S"_s && TotalBoletosRomaneio(db, e.company_, pedido.romId, pedido.filial) == 0) {
        MensagemSistema(u"Não há boletos a serem impressos!"_s, u"I"_s);
        return;
    }
    db::Dataset &linhas = preparaLista(dm, BoletosDoRomaneio(db, e.company_, pedido.romId,
                                                             pedido.filial));
    // the engines start the run with empty batches; CobreBem connects for its first document
    limpa();
    bool grava = true;
    {
        MensagensAdiadas adiadas;
        try {
            db::Transaction tx(db);
            try {
                for (; !linhas.Eof(); linhas.Next()) {
                    if (modo == u"N"_s && (campo("COD_BAN").trimmed() != pedido.banco ||
                                           campo("COD_CAR").trimmed() != pedido.carteira))
                        continue;
                    if (linhas.FieldByName(u"BOLVLR"_s).AsFloat() <= 0 || abaixoDoMinimo())
                        continue;
                    banco = modo == u"N"_s ? campo("COD_BAN").trimmed() : pedido.banco.trimmed();
                    carteira =
                        modo == u"N"_s ? campo("COD_CAR").trimmed() : pedido.carteira.trimmed();
                    if (modo == u"S"_s && banco.isEmpty()) {
                        MensagemSistema(u"Informe o banco!"_s, u"I"_s);
                        r.faltaBanco = true;
                        throw FimCorrida{false};
                    }
                    boleto();
                }
            } catch (const FimCorrida &fim) {
                grava = fim.gravaFeitos;
            }
            if (grava)
                tx.commit();
            else
                tx.rollback();
        } catch (const std::exception &x) {
            grava = false;
            const bool passoNomeado = dynamic_cast<const FalhaPasso *>(&x) != nullptr;
            MensagemSistema(
                novaGeracao ? (passoNomeado ? errorMessage(x)
                                            : u"ERRO AO GERAR BOLETOS! Msg.Original: "_s +
                                                  errorMessage(x))
                            : u"Erro na inclusão do boleto ! "_s + errorMessage(x) +
                                  u"\rFalha na emissão, por favor tente novamente. Se o problema "
                                  "persistir entre em contato com o Suporte Técnico"_s,
                u"E"_s);
        }
        if (!grava) {
            gerados = 0;
            limpa();
        }
    }
    r.emitidos = gerados;
    imprime();
    limpa();
}

EmissaoBoletosRomaneio::EmissaoBoletosRomaneio(collection::TdmCobranca &dm,
                                               receivables::Tdm_crp &crp, db::Dataset &filiais,
                                               int company)
    : dm_(dm), crp_(crp), filiais_(filiais), company_(company)
{
}

ResultadoBoletosRomaneio EmissaoBoletosRomaneio::Executa(const PedidoBoletosRomaneio &pedido)
{
    Corrida c{*this, pedido, dm_.Connection()};
    c.modo = crp_.Parametro("DEF_BAN_CAR_BOLETOS").toString().trimmed();
    const QString agrupamento = crp_.Parametro("HAB_AGRUPAMENTO_BOL_ROMCARGA").toString().trimmed();
    c.agrupa = agrupamento == u"S"_s;
    c.porParcela = agrupamento == u"N"_s;
    c.executa();
    return c.r;
}

} // namespace tarvo::logistics
