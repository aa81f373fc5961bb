#include "collection/emissao_boleto_passos.h"

#include "collection/cobranca_rotinas.h"
#include "collection/conta_cobrebem.h"
#include "collection/motor_boleto.h"
#include "collection/opcoes_carteira.h"
#include "collection/tdm_cobranca.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "collection/boleto_numeros.h"
#include "collection/boleto_rotinas.h"
#include "collection/boleto_textos.h"
#include "receivables/cancela_baixa_receber.h"
#include "collection/emite_boleto.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using db::FieldType;

// A step's failure: its sentence, then the original error.
class FalhaPasso : public Error {
public:
    using Error::Error;
};

// Refused after the message its rule showed itself.
class Recusa : public std::exception {};

template <class F> auto passo(const char16_t *frase, F &&f)
{
    try {
        return f();
    } catch (const FalhaPasso &) {
        throw;
    } catch (const Recusa &) {
        throw;
    } catch (const std::exception &e) {
        throw FalhaPasso(QString::fromUtf16(frase) + u" Msg.Original: "_s + errorMessage(e));
    }
}

// The engine's batch goes back to what it held before this boleto.
struct LoteAnterior {
    collection::MotorBoleto *motor = nullptr;
    size_t tamanho = 0;
    void restaura() const
    {
        if (motor && motor->Lote().ListadeBoletos.size() > tamanho)
            motor->Lote().ListadeBoletos.resize(tamanho);
    }
};

} // namespace

QString msgSemCarteira()
{
    return u"Não há configurações de Carteira de Cobrança disponíveis para o Banco e a Carteira "
           "informados!"_s;
}

bool TravaCarteira(collection::TdmCobranca &dm, int empresa, const QString &banco,
                   const QString &carteira)
{
    db::lockRows(dm.Connection(),
                 u"SELECT NOSSONUMERO FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                 " AND COD_CAR = ?"_s,
                 {empresa, banco, carteira});
    return collection::PosicionaCarteira(dm, empresa, banco, carteira);
}

void TomaNossoNumero(db::Database &db, int empresa, const QString &banco, const QString &carteira,
                     qint64 nossoNumero)
{
    if (collection::AlocaNossoNumero(db, empresa, banco, carteira) != nossoNumero)
        throw Error(u"Nosso número da carteira alterado durante a emissão."_s);
}

PassosEmissao::PassosEmissao(collection::TdmCobranca &dm, Tdm_crp &crp, db::Dataset &filiais,
                             int empresa, const BoletoEmissao &boleto, const QString &banco,
                             const QString &carteira, bool titulo)
    : dm_(dm), crp_(crp), filiais_(filiais), empresa_(empresa), b_(boleto), banco_(banco),
      carteira_(carteira), titulo_(titulo)
{
    for (const ParcelaEmissao &p : boleto.parcelas)
        if (p.seleciona)
            parcelas_.append(p);
}

PassosEmissao::~PassosEmissao() = default;

QString PassosEmissao::carteira(const char *campo) const
{
    return dm_.qry_CarCob.FieldByName(QString::fromLatin1(campo)).AsString();
}

bool PassosEmissao::semDuplicado()
{
    db::Database &db = dm_.Connection();
    try {
        if (!collection::PosicionaCarteira(dm_, empresa_, banco_, carteira_)) {
            MensagemSistema(msgSemCarteira(), u"I"_s);
            return false;
        }
        const qint64 numero = dm_.qry_CarCob.FieldByName(u"NOSSONUMERO"_s).AsLargeInt();
        const std::optional<QString> recusa =
            RecusaBoletoExistente(db, empresa_, numero, 0, u"N"_s);
        if (!recusa)
            return true;
        // another workstation that has just issued this number moved the wallet on with the
        // same commit: then the check under the lock decides
        if (db.scalar(u"SELECT NOSSONUMERO FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                      " AND COD_CAR = ?"_s,
                      {empresa_, banco_, carteira_})
                .toLongLong() != numero)
            return true;
        MensagemSistema(*recusa, u"E"_s);
        return false;
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao verificar duplicidade de boletos! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
}

bool PassosEmissao::abreCarteira()
{
    db::Database &db = dm_.Connection();
    bool existe = passo(u"Erro ao obter informações sobre a carteira de cobrança!",
                        [&] { return TravaCarteira(dm_, empresa_, banco_, carteira_); });
    if (!existe) {
        MensagemSistema(msgSemCarteira(), u"I"_s);
        return false;
    }
    nossoNumero_ = dm_.qry_CarCob.FieldByName(u"NOSSONUMERO"_s).AsLargeInt();
    // checked again under the lock: another workstation may have moved the number meanwhile
    const std::optional<QString> duplicado =
        passo(u"Erro ao verificar duplicidade de boletos!",
              [&] { return RecusaBoletoExistente(db, empresa_, nossoNumero_, 0, u"N"_s); });
    if (duplicado) {
        MensagemSistema(*duplicado, u"E"_s);
        return false;
    }
    passo(u"Erro ao atualizar o Nosso Numero no cadastro da Carteira de Cobrança!",
          [&] { TomaNossoNumero(db, empresa_, banco_, carteira_, nossoNumero_); });
    return true;
}

void PassosEmissao::calculaValores()
{
    db::Database &db = dm_.Connection();
    passo(u"Erro ao obter custo de emissão do boleto!", [&] {
        CustoCarteira custo;
        custo.VLR_CUSEMIBOL = dm_.qry_CarCob.FieldByName(u"VLR_CUSEMIBOL"_s).AsFloat();
        custo.VLR_MINCUSEMI = dm_.qry_CarCob.FieldByName(u"VLR_MINCUSEMI"_s).AsFloat();
        custo_ =
            ObtemCustoEmissaoBoleto(crp_, custo, empresa_, b_.linha.codFil, b_.linha.codPagto,
                                    b_.linha.titTip, banco_, carteira_, b_.valor, b_.linha.prcnum);
    });
    valorBoleto_ = ArredondaValor(b_.valor + custo_, 2);
    multa_ = ArredondaValor(
        dm_.qry_CarCob.FieldByName(u"VLR_MULTA"_s).AsFloat() / 100 * valorBoleto_, 2);
    juros_ = CalculaJurosDiario(valorBoleto_, dm_.qry_CarCob.FieldByName(u"VLR_JUROS"_s).AsFloat());
    emissao_ = crp_.Parametro("DATA_EMISSAO_BOLETO").toInt() != 0 ? db::DataServidor(db).date()
                                                                  : b_.emissao;
    demonstrativo_ =
        passo(u"Erro ao obter nome fantasia do cliente para impressão no boleto!", [&] {
            return RetornaDescricaoCliente(db, carteira("IMP_NOMEFANTASIA").trimmed(),
                                           carteira("IMP_DESCR_CLI").trimmed(), empresa_,
                                           b_.linha.cliCod);
        });
    for (const ParcelaEmissao &p : std::as_const(parcelas_)) {
        demonstrativo_ += u" Título: "_s + QString::number(p.titulo);
        if (!p.parcela.trimmed().isEmpty())
            demonstrativo_ += u" "_s + p.parcela;
        demonstrativo_ += u" R$"_s + formatFloat(u"#,##0.00"_s, p.valor);
    }
}

qint64 PassosEmissao::incluiBoleto(const QString &seuNumero, const QString &instrucao)
{
    return passo(u"Erro ao incluir boleto no banco de dados!", [&] {
        const LinhaEmissaoBoleto &l = b_.linha;
        collection::SP_ERP_INCCE_BOLETOCOBRANCA_Args a;
        a.PCOD_EMP = empresa_;
        a.PCOD_FIL = l.codFil;
        a.PCOD_BAN = banco_;
        a.PCOD_CAR = carteira_;
        a.PAGENCIA = carteira("AGENCIA");
        a.PCONTACORRENTE = carteira("CONTACORRENTE");
        // taken under the wallet's lock, so the row is written whole at once
        a.PNOSSONUMERO = QString::number(nossoNumero_);
        a.PSEUNUMERO = seuNumero;
        a.PDT_EMISSAO = QDateTime(emissao_, QTime(0, 0));
        a.PDT_VENCTO = QDateTime(b_.vencimento, QTime(0, 0));
        a.PFLAG = u"0"_s;
        a.PVLR_JUROSMORA = juros_;
        a.PCOD_CLI = l.cliCod;
        a.PCLI_CPFCNPJ = l.cliCpfCnpj;
        a.PCLI_RAZAOSOCIAL = l.cliRazSoc;
        a.PCLI_ENDERECO = l.cliEnd;
        a.PCLI_BAIRRO = l.cliBai;
        a.PCLI_CEP = l.cliCep;
        a.PCLI_CIDADE = l.cliCid;
        a.PCLI_UF = l.cliUf;
        a.PCLI_NUMERO = l.cliNum;
        a.PCLI_COMPLEMENTO = l.cliComplemento;
        a.PTEXTO_INSTCAIXA = instrucao;
        a.PPRAZO_PROTESTO = dm_.qry_CarCob.FieldByName(u"DIAS_PROTESTO"_s).AsInteger();
        a.PVLR_MULTA = multa_;
        a.PVLR_BOLETO = valorBoleto_;
        a.PVR_ORIG_BOL = b_.valor;
        a.PVR_CUSEMIBOL = custo_;
        a.PTEXTO_DEMONSTRATIVO = demonstrativo_;
        return collection::SP_ERP_INCCE_BOLETOCOBRANCA(dm_.Connection(), a).PBOLID;
    });
}

void PassosEmissao::atualizaContadoresEParcelas(qint64 nossoNumero)
{
    db::Database &db = dm_.Connection();
    QString numeroTradeMaster;
    passo(u"Erro ao atualizar o Nosso Numero TradeMaster!", [&] {
        if (db.scalar(u"SELECT COUNT(*) FROM CD_PARAM_TRADEMASTER WHERE COD_EMP = ?"
                      " AND CARTEIRA_COBRANCA_TRADEMASTER = ?"_s,
                      {empresa_, carteira_})
                .toInt() > 0)
            numeroTradeMaster =
                QString::number(collection::AlocaNossoNumeroTradeMaster(db, empresa_, carteira_));
    });
    const QList<double> custos = RateiaCustoEmissao(custo_, int(parcelas_.size()));
    passo(titulo_ ? u"Erro ao atualizar valores no boleto emitido!"
                  : u"Erro ao atualizar valores no boleto emitido (por data de emissão)!",
          [&] {
              for (qsizetype i = 0; i < parcelas_.size(); ++i) {
                  const ParcelaEmissao &p = parcelas_.at(i);
                  collection::SP_ERP_ATUALIZABOLETOCR(
                      db, {.PCOD_EMP = empresa_,
                           .PTITULO = p.titulo,
                           .PPARCELA = p.prcnum,
                           .PBOLID = nossoNumero,
                           .PTIPO = b_.linha.titTip,
                           .BOLDTVECT = QDateTime(b_.vencimento, QTime(0, 0)),
                           .PVR_CUSEMIBOL = custos.at(i),
                           .PCOD_FIL = p.codDiv,
                           .PSERIE = p.serie});
              }
          });
    AtualizaStatusTradeMaster(db, empresa_, banco_, carteira_, QString::number(nossoNumero), u"I"_s,
                              numeroTradeMaster + dm_.DigitoNossoNumeroACBr());
}

db::Dataset &PassosEmissao::linhaMotor()
{
    if (linha_)
        return *linha_;
    linha_ = std::make_unique<db::Dataset>(&dm_.Connection(), db::Dataset::Kind::Client);
    db::Dataset &d = *linha_;
    for (const char *c :
         {"CLIRAZSOC", "CLICPFCNPJ", "CLIEND", "CLINUM", "CLIBAI", "CLICID", "CLIUF", "CLICEP",
          "CLICOMPLEMENTO", "NOSSONUMERO", "NOSSONUMERO_DV", "SEUNUMERO"})
        d.addField(QString::fromLatin1(c), FieldType::String, db::FieldKind::Data, 120);
    for (const char *c : {"EMPCOD", "COD_FIL", "CLICOD", "PRCNUM"})
        d.addField(QString::fromLatin1(c), FieldType::Integer);
    d.addField(u"BOLDATEMI"_s, FieldType::DateTime);
    d.addField(u"BOLDATVCT"_s, FieldType::DateTime);
    d.addField(u"BOLVLR"_s, FieldType::Numeric, db::FieldKind::Data, 0, 2);
    d.CreateDataSet();
    const LinhaEmissaoBoleto &l = b_.linha;
    d.Append();
    const auto define = [&](const char *c, const QVariant &v) {
        d.FieldByName(QString::fromLatin1(c)).SetValue(v);
    };
    define("EMPCOD", empresa_);
    define("COD_FIL", l.codFil);
    define("CLICOD", l.cliCod);
    define("CLIRAZSOC", l.cliRazSoc);
    define("CLICPFCNPJ", l.cliCpfCnpj);
    define("CLIEND", l.cliEnd);
    define("CLINUM", l.cliNum);
    define("CLIBAI", l.cliBai);
    define("CLICID", l.cliCid);
    define("CLIUF", l.cliUf);
    define("CLICEP", l.cliCep);
    define("CLICOMPLEMENTO", l.cliComplemento);
    define("BOLDATEMI", QDateTime(b_.emissao, QTime(0, 0)));
    define("BOLDATVCT", QDateTime(b_.vencimento, QTime(0, 0)));
    define("BOLVLR", valorBoleto_);
    define("NOSSONUMERO", QString::number(nossoNumero_));
    define("SEUNUMERO", QString::number(nossoNumero_));
    define("PRCNUM", l.prcnum);
    d.Post();
    return d;
}

ResultadoEmissao PassosEmissao::emiteNovaGeracao()
{
    db::Database &db = dm_.Connection();
    try {
        if (!collection::PosicionaCarteira(dm_, empresa_, banco_, carteira_)) {
            MensagemSistema(msgSemCarteira(), u"I"_s);
            return ResultadoEmissao::Recusado;
        }
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao obter informações sobre a carteira de cobrança! "
                        "Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return ResultadoEmissao::Recusado;
    }
    collection::MotorBoleto *motor =
        collection::MotorDaCarteira(dm_, collection::LeMotorCarteira(dm_).tipo);
    if (!motor) {
        MensagemSistema(u"ATENÇÃO! Boleto NÃO gerado! Carteira de cobrança não possui tipo de "
                        "impressão configurado ("_s +
                            (titulo_ ? u"AC/CO"_s : u"ACBr/CobreBem/Ry"_s) +
                            u")! Entre em contato com o Suporte Técnico!"_s,
                        u"E"_s);
        return ResultadoEmissao::Recusado;
    }
    if (!motor->Instalado()) {
        MensagemSistema(collection::msgMotorNaoInstalado(motor->Nome()), u"E"_s);
        return ResultadoEmissao::Recusado;
    }
    if (!semDuplicado())
        return ResultadoEmissao::Recusado;
    // what the steps and the engine's filling refuse is shown after the rollback
    MensagensAdiadas adiadas;
    const LoteAnterior anterior{motor, motor->Lote().ListadeBoletos.size()};
    try {
        std::unique_ptr<db::Transaction> tx;
        passo(u"Erro ao iniciar transação no banco de dados!",
              [&] { tx = std::make_unique<db::Transaction>(db); });
        if (!abreCarteira())
            return ResultadoEmissao::Recusado;
        calculaValores();
        QString instrucao;
        bool protesto = false;
        MontaInstrucaoProtesto(
            dm_.qry_CarCob, collection::OpcoesCarteira::DoDataset(dm_.adodtsConfigAdic),
            linhaMotor(), QString(), b_.msgBoleto, instrucao, protesto, b_.vencimento);
        const QString seu =
            UsaNumeroTituloBoleto(db, empresa_, banco_, carteira_) && !parcelas_.isEmpty()
                ? QString::number(parcelas_.first().titulo) + u"-"_s +
                      QString::number(b_.linha.prcnum)
                : QString::number(nossoNumero_);
        ParametrosBoleto p;
        p.demonstrativo = demonstrativo_;
        p.valorDocumento = valorBoleto_;
        p.jurosDia = juros_;
        p.manterLote = 1;
        p.titulo = parcelas_.isEmpty() ? b_.linha.titulo : parcelas_.first().titulo;
        p.tipo = b_.linha.titTip;
        p.serie = parcelas_.isEmpty() ? b_.linha.serie : parcelas_.first().serie;
        p.instrucao = b_.msgBoleto;
        p.emissao = b_.emissao;
        p.vencimento = b_.vencimento;
        const EntradasBoleto e{
            dm_.qry_CarCob, dm_.adodtsConfigAdic, filiais_, linhaMotor(), dm_, crp_, empresa_};
        // filled first: a title the engine refuses leaves no boleto row behind
        if (!EmiteBoletoCarteira(e, p)) {
            anterior.restaura();
            return ResultadoEmissao::Recusado;
        }
        incluiBoleto(seu, instrucao);
        atualizaContadoresEParcelas(nossoNumero_);
        passo(u"Erro ao persistir informações sobre o boleto no banco de dados!",
              [&] { tx->commit(); });
        return ResultadoEmissao::Emitido;
    } catch (const FalhaPasso &f) {
        anterior.restaura();
        MensagemSistema(f.message(), u"E"_s);
        return ResultadoEmissao::Recusado;
    } catch (const std::exception &e) {
        anterior.restaura();
        MensagemSistema(u"ERRO AO GERAR BOLETO! Msg.Original: "_s + errorMessage(e), u"E"_s);
        return ResultadoEmissao::Recusado;
    }
}

} // namespace tarvo::receivables
