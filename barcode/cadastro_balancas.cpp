#include "barcode/cadastro_balancas.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

QString textoBalanca(const QVariant &v)
{
    return v.toString().trimmed();
}

QVariant nuloSeVazio(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant nuloSeInvalido(const QDateTime &t)
{
    return t.isValid() ? QVariant(t) : QVariant();
}

void gravaCabecalhoBalanca(db::Database &db, BalancaEdicao &b, const QString &nome,
                           const QDateTime &agora)
{
    const QVariantList campos{b.DESCRICAO.trimmed(), b.MODELO,     b.PORTA.trimmed(),
                              b.BAUD_RATE,           b.DATA_BITS,  b.PARIDADE,
                              b.STOP_BITS,           b.HANDSHAKE,  b.TIME_OUT,
                              b.MULTIPLICADOR.trimmed(), b.ATIVO};
    if (b.COD_BALANCA == 0) {
        b.COD_BALANCA =
            app::ProximoCodigoEmpresa(db, u"COD_BALANCA"_s, u"TBALANCAS"_s, b.COD_EMP);
        b.USUARIO_CAD = nome;
        b.DATAHORA_CAD = agora;
        db.write(u"INSERT INTO TBALANCAS (DESCRICAO, MODELO, PORTA, BAUD_RATE, DATA_BITS,"
                 " PARIDADE, STOP_BITS, HANDSHAKE, TIME_OUT, MULTIPLICADOR, ATIVO, COD_EMP,"
                 " COD_BALANCA, USUARIO_CAD, DATAHORA_CAD)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 campos + QVariantList{b.COD_EMP, b.COD_BALANCA, nome, agora});
        return;
    }
    b.USUARIO_ALT = nome;
    b.DATAHORA_ALT = agora;
    if (db.write(u"UPDATE TBALANCAS SET DESCRICAO = ?, MODELO = ?, PORTA = ?, BAUD_RATE = ?,"
                 " DATA_BITS = ?, PARIDADE = ?, STOP_BITS = ?, HANDSHAKE = ?, TIME_OUT = ?,"
                 " MULTIPLICADOR = ?, ATIVO = ?, USUARIO_ALT = ?, DATAHORA_ALT = ?"
                 " WHERE COD_EMP = ? AND COD_BALANCA = ?"_s,
                 campos + QVariantList{nome, agora, b.COD_EMP, b.COD_BALANCA}) != 1)
        throw Error(u"A balança %1 não existe mais."_s.arg(b.COD_BALANCA));
}

void gravaRotinasBalanca(db::Database &db, const BalancaEdicao &b)
{
    db.write(u"DELETE FROM TBALANCAS_ROTINAS WHERE COD_EMP = ? AND COD_BALANCA = ?"_s,
             {b.COD_EMP, b.COD_BALANCA});
    for (const RotinaBalanca &r : b.rotinas)
        db.write(u"INSERT INTO TBALANCAS_ROTINAS (COD_EMP, COD_BALANCA, ROTINA, ESTACAO,"
                 " USUARIO_CAD, DATAHORA_CAD, USUARIO_ALT, DATAHORA_ALT)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {b.COD_EMP, b.COD_BALANCA, r.ROTINA, r.ESTACAO.trimmed(),
                  nuloSeVazio(r.USUARIO_CAD), nuloSeInvalido(r.DATAHORA_CAD),
                  nuloSeVazio(r.USUARIO_ALT), nuloSeInvalido(r.DATAHORA_ALT)});
}

} // namespace

const QStringList &ModelosBalanca()
{
    static const QStringList modelos{
        u"balNenhum"_s,       u"balFilizola"_s,
        u"balToledo"_s,       u"balToledo2090"_s,
        u"balToledo2180"_s,   u"balUrano"_s,
        u"balLucasTec"_s,     u"balMagna"_s,
        u"balDigitron"_s,     u"balMagellan"_s,
        u"balUranoPOP"_s,     u"balLider"_s,
        u"balRinnert"_s,      u"balMuller"_s,
        u"balSaturno"_s,      u"balAFTS"_s,
        u"balGenerica"_s,     u"balLibratek"_s,
        u"balMicheletti"_s,   u"balAlfa"_s,
        u"balToledo9091_8530_8540"_s, u"balWeightechWT1000"_s,
        u"balMarelCG62XL"_s,  u"balWeightechWT3000_ABS"_s,
        u"balToledo2090N"_s,  u"balToledoBCS21"_s,
        u"balPrecision"_s,    u"balDigitron_UL"_s};
    return modelos;
}

const QList<std::pair<QString, QString>> &RotinasBalancaDisponiveis()
{
    static const QList<std::pair<QString, QString>> rotinas{
        {u"Vendas - Separação Automatizada"_s, u"UF_frmSepPedAut"_s},
        {u"ZodeZev - Etiquetas"_s, u"UF_frmCodeBarEtiqueta"_s},
        {u"ZodeZev - Etiquetas por UA"_s, u"UF_frmCodeBarEtiquetasPorUA"_s},
        {u"ZodeZev - Conf.Peso Produto X Pedidos - Balança 1"_s,
         u"UF_frmCodeBarConfPesoProdPed_1"_s},
        {u"ZodeZev - Conf.Peso Produto X Pedidos - Balança 2"_s,
         u"UF_frmCodeBarConfPesoProdPed_2"_s},
        {u"ZodeZev - Conferência de Descarga - Peso cf Balança "_s, u"UF_frmCodeBarConfDesc"_s},
        {u"ZodeZev - Conf.Carregto. - Pedidos em Aberto"_s, u"UF_frmCodeBarConfCarAbe"_s}};
    return rotinas;
}

const QList<std::pair<QString, QString>> &ParidadesBalanca()
{
    static const QList<std::pair<QString, QString>> l{
        {u"None"_s, u"N"_s}, {u"Odd"_s, u"O"_s}, {u"Even"_s, u"E"_s},
        {u"Mark"_s, u"M"_s}, {u"Space"_s, u"S"_s}};
    return l;
}

const QList<std::pair<QString, QString>> &ControlesFluxoBalanca()
{
    static const QList<std::pair<QString, QString>> l{{u"Nenhum"_s, u"N"_s},
                                                      {u"XON/XOFF"_s, u"X"_s},
                                                      {u"RTS/CTS"_s, u"R"_s},
                                                      {u"DTR/DSR"_s, u"D"_s}};
    return l;
}

const QList<std::pair<QString, int>> &BitsParadaBalanca()
{
    static const QList<std::pair<QString, int>> l{{u"1"_s, 1}, {u"1,5"_s, 3}, {u"2"_s, 2}};
    return l;
}

const QList<int> &VelocidadesBalanca()
{
    static const QList<int> l{110,  300,   600,   1200,  2400,  4800,
                              9600, 14400, 19200, 38400, 56000, 57600};
    return l;
}

std::optional<double> MultiplicadorBalanca(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression numero(u"^\\d*(,\\d*)?$"_s);
    bool ok = numero.match(t).hasMatch();
    const double valor = ok ? QString(t).replace(u',', u'.').toDouble(&ok) : 0;
    if (!ok)
        throw Error(u"Multiplicador inválido: %1"_s.arg(t));
    return valor;
}

double PesoMultiplicado(double peso, const QString &multiplicador)
{
    const std::optional<double> m = MultiplicadorBalanca(multiplicador);
    return m ? peso * *m : peso;
}

QString TextoPesoBalanca(double peso)
{
    return formatFloat(u"#,###0.000"_s, peso);
}

QString ValidaBalanca(const BalancaEdicao &b)
{
    if (b.DESCRICAO.trimmed().isEmpty())
        return u"Informe uma descrição para a balança!"_s;
    if (b.MODELO.trimmed().toInt() <= 0)
        return u"Defina um modelo para a balança!"_s;
    try {
        const std::optional<double> m = MultiplicadorBalanca(b.MULTIPLICADOR);
        if (m && *m == 0)
            return u"Multiplicador não pode ser igual a zero!"_s;
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

QString ValidaRotinaBalanca(const QList<RotinaBalanca> &rotinas, const RotinaBalanca &rotina,
                            int editada)
{
    if (rotina.ESTACAO.trimmed().isEmpty())
        return u"Informe a estação!"_s;
    for (qsizetype i = 0; i < rotinas.size(); ++i)
        if (i != editada && rotinas[i].ROTINA == rotina.ROTINA &&
            rotinas[i].ESTACAO.trimmed().compare(rotina.ESTACAO.trimmed(),
                                                 Qt::CaseInsensitive) == 0)
            return u"Já existe registro para esta rotina e estação!"_s;
    return {};
}

QString DispositivoPortaBalanca(const QString &porta, const QString &modelo)
{
    static const QRegularExpression com(u"^COM(\\d{1,2})$"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(porta.trimmed());
    const int numero = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (numero < 1 || numero > 20)
        return porta.trimmed();
    QString padrao = modelo;
    if (padrao.isEmpty())
        padrao = qEnvironmentVariable("TARVO_PORTA_BALANCA");
    if (!padrao.contains(u"%1"_s))
        padrao = u"/dev/ttyS%1"_s;
    return padrao.arg(numero - 1);
}

BalancaEdicao CarregaBalanca(db::Database &db, int empresa, int codigo)
{
    BalancaEdicao b;
    b.COD_EMP = empresa;
    QSqlQuery q = db.exec(
        u"SELECT DESCRICAO, MODELO, PORTA, BAUD_RATE, DATA_BITS, PARIDADE, STOP_BITS, HANDSHAKE,"
        " TIME_OUT, MULTIPLICADOR, ATIVO, USUARIO_CAD, DATAHORA_CAD, USUARIO_ALT, DATAHORA_ALT"
        " FROM TBALANCAS WHERE COD_EMP = ? AND COD_BALANCA = ?"_s,
        {empresa, codigo});
    if (!q.next())
        return b;
    b.COD_BALANCA = codigo;
    b.DESCRICAO = textoBalanca(q.value(0));
    b.MODELO = textoBalanca(q.value(1));
    b.PORTA = textoBalanca(q.value(2));
    b.BAUD_RATE = q.value(3).toInt();
    b.DATA_BITS = q.value(4).toInt();
    b.PARIDADE = textoBalanca(q.value(5));
    b.STOP_BITS = q.value(6).toInt();
    b.HANDSHAKE = textoBalanca(q.value(7));
    b.TIME_OUT = q.value(8).toInt();
    b.MULTIPLICADOR = textoBalanca(q.value(9));
    b.ATIVO = textoBalanca(q.value(10));
    b.USUARIO_CAD = textoBalanca(q.value(11));
    b.DATAHORA_CAD = q.value(12).toDateTime();
    b.USUARIO_ALT = textoBalanca(q.value(13));
    b.DATAHORA_ALT = q.value(14).toDateTime();
    QSqlQuery r = db.exec(u"SELECT ROTINA, ESTACAO, USUARIO_CAD, DATAHORA_CAD, USUARIO_ALT,"
                          " DATAHORA_ALT FROM TBALANCAS_ROTINAS WHERE COD_EMP = ? AND"
                          " COD_BALANCA = ? ORDER BY ROTINA, ESTACAO"_s,
                          {empresa, codigo});
    while (r.next())
        b.rotinas.append({textoBalanca(r.value(0)), textoBalanca(r.value(1)),
                          textoBalanca(r.value(2)), r.value(3).toDateTime(),
                          textoBalanca(r.value(4)), r.value(5).toDateTime()});
    return b;
}

int SalvaBalanca(db::Database &db, BalancaEdicao &balanca, const QString &nomeUsuario)
{
    const QString erro = ValidaBalanca(balanca);
    if (!erro.isEmpty())
        throw Error(erro);
    const BalancaEdicao original = balanca;
    db::runWithRetries(db, [&] {
        balanca = original;
        db::Transaction tx(db);
        const QDateTime agora = db.serverDateTime();
        gravaCabecalhoBalanca(db, balanca, nomeUsuario, agora);
        for (RotinaBalanca &r : balanca.rotinas)
            if (r.USUARIO_CAD.isEmpty()) {
                r.USUARIO_CAD = nomeUsuario;
                r.DATAHORA_CAD = agora;
            }
        try {
            gravaRotinasBalanca(db, balanca);
        } catch (const std::exception &e) {
            throw Error(u"ERRO ao salvar rotinas para a balança!\nMsg.Original: "_s +
                        errorMessage(e));
        }
        tx.commit();
    });
    return balanca.COD_BALANCA;
}

void ExcluiBalanca(db::Database &db, int empresa, int codigo)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db.write(u"DELETE FROM TBALANCAS_ROTINAS WHERE COD_EMP = ? AND COD_BALANCA = ?"_s,
                 {empresa, codigo});
        db.write(u"DELETE FROM TBALANCAS WHERE COD_EMP = ? AND COD_BALANCA = ?"_s,
                 {empresa, codigo});
        tx.commit();
    });
}

db::RowSet PesquisaBalancas(db::Database &db, int empresa, bool porCodigo, const QString &texto,
                            bool semelhanca, bool todos)
{
    QString sql = u"SELECT COD_BALANCA, DESCRICAO, MODELO, ATIVO FROM TBALANCAS"
                  " WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (!todos) {
        const QString coluna =
            porCodigo ? u"CAST(COD_BALANCA AS VARCHAR(11))"_s : u"DESCRICAO"_s;
        sql += u" AND "_s + coluna + (semelhanca ? db::likeOperator() : u" = ?"_s);
        params.append(semelhanca ? db::likeContains(texto.trimmed()) : texto.trimmed());
    }
    sql += porCodigo ? u" ORDER BY COD_BALANCA"_s : u" ORDER BY DESCRICAO, COD_BALANCA"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

BalancaCadastrada BalancaDoCadastro(const BalancaEdicao &b)
{
    BalancaCadastrada c;
    c.COD_BALANCA = b.COD_BALANCA;
    c.DESCRICAO = b.DESCRICAO.trimmed();
    c.MODELO = b.MODELO.trimmed();
    c.PORTA = DispositivoPortaBalanca(b.PORTA);
    c.BAUD_RATE = b.BAUD_RATE;
    c.DATA_BITS = b.DATA_BITS;
    c.PARIDADE = b.PARIDADE;
    c.STOP_BITS = b.STOP_BITS;
    c.HANDSHAKE = b.HANDSHAKE;
    c.TIME_OUT = b.TIME_OUT;
    c.MULTIPLICADOR = b.MULTIPLICADOR.trimmed();
    return c;
}

LeituraTesteBalanca CapturaPesoTeste(ScaleDriver &driver, const BalancaEdicao &balanca)
{
    LeituraTesteBalanca l;
    try {
        if (driver.InicializaLeitura(0) != 1)
            throw Error(driver.UltimoErro());
        const double lido = driver.ObtemInformacao(0, 0) / 1000.0;
        driver.FinalizaLeitura(0);
        l.peso = PesoMultiplicado(lido, balanca.MULTIPLICADOR);
    } catch (const std::exception &e) {
        throw Error(u"ERRO ao efetuar a leitura do peso da balança!\nMsg.Original: "_s +
                    errorMessage(e));
    }
    l.pesoTexto = TextoPesoBalanca(l.peso);
    l.log = l.peso > 0 ? u"Leitura OK! Peso lido: "_s + l.pesoTexto
                       : LePesoBalanca(driver.EstadoUltimaLeitura(), driver.UltimaResposta());
    return l;
}

} // namespace tarvo::barcode
