#pragma once

// The scale configuration register: a company's scales with their serial settings and the
// routines and workstations that use each one, saved together in one transaction, and the
// test reading of the register's window.

#include "barcode/balanca_rotina.h"
#include "framework/db/row_set.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct RotinaBalanca {
    QString ROTINA = QStringLiteral("UF_frmSepPedAut");
    QString ESTACAO;
    QString USUARIO_CAD;
    QDateTime DATAHORA_CAD;
    QString USUARIO_ALT;
    QDateTime DATAHORA_ALT;
};

// A scale being edited, with the defaults of a new one.
struct BalancaEdicao {
    int COD_EMP = 0;
    int COD_BALANCA = 0; // 0: a new scale
    QString DESCRICAO;
    QString MODELO = QStringLiteral("0");
    QString PORTA = QStringLiteral("COM1");
    int BAUD_RATE = 9600;
    int DATA_BITS = 8;
    QString PARIDADE = QStringLiteral("N");
    int STOP_BITS = 1;
    QString HANDSHAKE = QStringLiteral("N");
    int TIME_OUT = 5000;
    QString ATIVO = QStringLiteral("S");
    QString MULTIPLICADOR = QStringLiteral("1");
    QList<RotinaBalanca> rotinas;
    QString USUARIO_CAD;
    QDateTime DATAHORA_CAD;
    QString USUARIO_ALT;
    QDateTime DATAHORA_ALT;
};

// The 28 model names; MODELO stores the position.
const QStringList &ModelosBalanca();
// The weighing routines a scale may serve: display text and stored ROTINA.
const QList<std::pair<QString, QString>> &RotinasBalancaDisponiveis();
// The choices of the serial settings, as stored: parity letters N O E M S; flow control
// N X R D; stop bits 1, 3 (one and a half) and 2.
const QList<std::pair<QString, QString>> &ParidadesBalanca();
const QList<std::pair<QString, QString>> &ControlesFluxoBalanca();
const QList<std::pair<QString, int>> &BitsParadaBalanca();
const QList<int> &VelocidadesBalanca();

// The multiplier's value ("0,1"); nothing when blank. Throws Error for a text that is no
// number.
std::optional<double> MultiplicadorBalanca(const QString &texto);
// The weight read times the multiplier (unchanged when blank).
double PesoMultiplicado(double peso, const QString &multiplicador);
// "#,###0.000": 123,400 or 1.234,000.
QString TextoPesoBalanca(double peso);

// The save checks: "Informe uma descrição para a balança!", "Defina um modelo para a
// balança!", "Multiplicador não pode ser igual a zero!"; empty when it may be saved.
QString ValidaBalanca(const BalancaEdicao &balanca);
// A routine row about to join the list (`editada`: its index when altered, -1 when new):
// "Informe a estação!", "Já existe registro para esta rotina e estação!".
QString ValidaRotinaBalanca(const QList<RotinaBalanca> &rotinas, const RotinaBalanca &rotina,
                            int editada);

// The device a register port name stands for: "COM1" … "COM20" through the pattern `modelo`
// ("/dev/ttyS%1" by default, %1 the number less one; the TARVO_PORTA_BALANCA setting when
// set); any other name as it is.
QString DispositivoPortaBalanca(const QString &porta, const QString &modelo = QString());

BalancaEdicao CarregaBalanca(db::Database &db, int empresa, int codigo);
// Saves the scale and its routine list in one transaction; a new scale gets the company's next
// code. Returns the code; throws Error with the step's message.
int SalvaBalanca(db::Database &db, BalancaEdicao &balanca, const QString &nomeUsuario);

// Deletes the scale with its routine rows, in one transaction.
void ExcluiBalanca(db::Database &db, int empresa, int codigo);

// The company's scales the search picks (COD_BALANCA, DESCRICAO, MODELO, ATIVO).
db::RowSet PesquisaBalancas(db::Database &db, int empresa, bool porCodigo, const QString &texto,
                            bool semelhanca, bool todos);

// The row as the scale helpers read it, its port mapped to its device.
BalancaCadastrada BalancaDoCadastro(const BalancaEdicao &balanca);

// One test reading of a connected scale: the weight shown and the log line.
struct LeituraTesteBalanca {
    double peso = 0;
    QString pesoTexto;
    QString log;
};
// Reads with TempoEsperaBalanca; throws Error "ERRO ao efetuar a leitura do peso da balança!
// …" when the driver cannot read.
LeituraTesteBalanca CapturaPesoTeste(ScaleDriver &driver, const BalancaEdicao &balanca);

} // namespace tarvo::barcode
